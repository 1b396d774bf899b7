/*
 * Shows the portrait matching DefId by switching each one separately; an id outside 1 to 3 leaves
 * all of them hidden.
 */
#include "ui/CharacterIcon.h"

#include "platform/SceneObject.h"

namespace game {

void CharacterIcon::SetId(int p_defId) {
    DefId = p_defId;
    Refresh();
}

void CharacterIcon::Refresh() {
    if (platform::SceneObject* o = Engineer.Get())
        o->SetActive(DefId == 1);
    if (platform::SceneObject* o = Builder.Get())
        o->SetActive(DefId == 2);
    if (platform::SceneObject* o = Carrier.Get())
        o->SetActive(DefId == 3);
}

}  // namespace game
