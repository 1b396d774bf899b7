/*
 * Places the marker over its cell again on every update, and deactivates the object when the slot
 * no longer needs one.
 */
#include "ui/FreeSlotIcon.h"

#include "platform/SceneObject.h"
#include "units/Tower.h"

namespace game {

void FreeSlotIcon::Prepare() {
    if (_prepared)
        return;
    _prepared = true;
    // The follower must have its rectangles before SetPosition places anything through it.
    _follower.Find(*this, "FreeSlotIcon");
    SetPosition();
}

void FreeSlotIcon::SetPosition() {
    const game::GameCell* cell = GameCell.GetLive();
    const Tower* tower = cell ? cell->Tower.GetLive() : nullptr;
    if (!tower || tower->IsBuilt) {
        GetSceneObject().SetActive(false);
        return;
    }
    _follower.PlaceOver(cell->GetTransform().GetPosition(), 0.0f);
}

}  // namespace game
