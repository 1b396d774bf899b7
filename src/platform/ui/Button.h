#pragma once
// A clickable element: raises OnClick when a press and a release land on it less than kTapSlop
// canvas units apart (a drag is never a click), unless it, or a canvas group above it, is not
// interactable. It needs a raycast target (usually a UiImage) on
// its object or below it to be hit.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    // How far a press may travel, in canvas units of the button's root canvas, and still click.
    static constexpr float kTapSlop = 10.0f;

    bool interactable = true;
    // Raised on a click of an interactable button.
    Event<Button> OnClick;
    // Drops every OnClick handler (a button whose one action is being replaced).
    void RemoveAllClickListeners() { OnClick.Clear(); }

    // Interactable itself, enabled, active, and under no group that switches interaction off.
    bool IsInteractable() const;

    // A press is held by the button so that it does not fall through to its parents.
    void OnPointerDown(const PointerEventData&) override {}
    void OnPointerUp(const PointerEventData&) override {}
    void OnPointerClick(const PointerEventData& p_event) override;

private:
    // Window pixels per canvas unit of the root canvas above; 1 without one.
    float CanvasScale() const;
};

}  // namespace platform
