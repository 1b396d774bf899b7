#include "platform/ui/Button.h"

#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled())
        return false;
    for (const SceneObject* o = &GetSceneObject(); o; o = o->GetParent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (group->IsEnabled() && !group->interactable)
                return false;
        }
    }
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable())
        return;
    OnClick.Raise();  // a handler may destroy this button, and the event with it
}

}  // namespace platform
