/*
 * Raises OnClick for a pointer click that passes two tests: the button is interactable at that
 * moment, and the pointer ended close enough to where it was pressed.
 */
#include "platform/ui/Button.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled())
        return false;
    // Starts at the button's own object, so a group sitting beside the button counts too.
    for (const SceneObject* o = &GetSceneObject(); o; o = o->GetParent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (group->IsEnabled() && !group->interactable)
                return false;
        }
    }
    return true;
}

float Button::CanvasScale() const {
    const Canvas* root = nullptr;
    for (const SceneObject* o = &GetSceneObject(); o; o = o->GetParent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>())
            root = canvas;
    }
    return root ? root->GetScaleFactor() : 1.0f;
}

void Button::OnPointerClick(const PointerEventData& p_event) {
    if (!IsInteractable())
        return;
    // Positions are in window pixels, hence the scaling: at a canvas scale of 0.5 the limit is 5
    // pixels.
    if (glm::distance(p_event.position, p_event.pressPosition) >= kTapSlop * CanvasScale())
        return;
    OnClick.Raise();  // a handler may destroy this button, and the event with it
}

}  // namespace platform
