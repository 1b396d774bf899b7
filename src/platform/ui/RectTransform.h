#pragma once
// The placement of a user-interface element inside its parent's rectangle, in canvas units with
// y up. The anchors mark a sub-rectangle of the parent (0..1 on each axis); the element's size
// is that sub-rectangle's size plus sizeDelta; anchoredPosition is where the pivot sits,
// measured from the pivot-weighted point of the anchor rectangle. The object's transform scale
// (x, y) scales the element and its children about the pivot; its position and rotation are not
// used by the user interface.
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // The element's rectangle in its parent's content space, before its own scale.
    Rect GetLocalRect() const;
    glm::vec2 GetSize() const { return GetLocalRect().size; }
    // Changes sizeDelta so that the rectangle gets this size with the current anchors.
    void SetSize(const glm::vec2& p_size);
    void SetWidth(float p_width);
    void SetHeight(float p_height);

    // Maps this element's content space (where its children and its local rectangle live,
    // scale applied) to canvas units.
    RectSpace GetContentSpace() const;
    // Maps the space of GetLocalRect() to canvas units.
    RectSpace GetParentSpace() const;
    // The rectangle on the root canvas (canvas units, origin at its bottom-left).
    Rect GetCanvasRect() const;
    // The rectangle in window pixels, origin at the bottom-left.
    Rect GetScreenRect() const;

    // The root canvas above (or on) this element, if any.
    Canvas* GetRootCanvas() const;
    // The nearest rectangle above this element, if any.
    RectTransform* GetParentRect() const;

    // Anchors at the parent's corners, no size delta, no offset: fills the parent.
    void Stretch();
    // Anchors and pivot at one point of the parent (0..1), e.g. {0.5, 0.5} for the centre.
    void SetAnchor(const glm::vec2& p_point);

private:
    void Resolve(Rect& p_local, RectSpace& p_content) const;
    static void ResolveParentOf(const SceneObject& p_object, Rect& p_rect, RectSpace& p_space);
};

}  // namespace platform
