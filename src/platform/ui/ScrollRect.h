#pragma once
// A scroll view: dragging inside it moves its content rectangle, kept within the viewport
// (the content may not leave a gap at either end; content smaller than the viewport stays put).
// Disabling the component stops dragging; presses on buttons inside still work, and a drag that
// starts on a button takes the press away from it. The wheel scrolls it too: on a view that
// scrolls sideways only, turning the wheel toward the user moves on to the content's right.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Handle<RectTransform> content;
    // The visible window onto the content; this object's rectangle when not set.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    // Content units moved per wheel notch.
    float scrollSensitivity = 250.0f;

    // The content's anchored position.
    glm::vec2 GetContentPosition() const;
    // Moves the content, kept within the viewport on the scrolling axes.
    void SetContentPosition(const glm::vec2& p_position);
    // p_position kept within the viewport on the scrolling axes.
    glm::vec2 ClampContentPosition(const glm::vec2& p_position) const;

    void OnBeginDrag(const PointerEventData& p_event) override;
    void OnDrag(const PointerEventData& p_event) override;
    void OnEndDrag(const PointerEventData& p_event) override;
    void OnScroll(const PointerEventData& p_event) override;

private:
    RectTransform* Viewport() const;
    bool _dragging = false;
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _pointerStart{0.0f};
};

}  // namespace platform
