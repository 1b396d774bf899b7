#pragma once
// The marker over a free tower slot, inviting a tower there. It switches itself off for good
// once the slot is gone or its tower is built.
#include "grid/GameCell.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "ui/CanvasFollower.h"

namespace game {

class FreeSlotIcon : public platform::Component {
public:
    // The tower slot's cell.
    platform::Handle<game::GameCell> GameCell;

    // Records its rectangles, then places itself. Done at most once: by the layer as soon as
    // GameCell is set, or else by Start.
    void Prepare();
    void Start() override { Prepare(); }
    void Update() override { SetPosition(); }
    // Off when the cell is gone, holds no tower or holds a built one; otherwise over the cell
    // as the main camera sees it.
    void SetPosition();

private:
    CanvasFollower _follower;
    bool _prepared = false;
};

}  // namespace game
