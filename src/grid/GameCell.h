#pragma once
// What occupies a cell: added by the level to every cell object next to its Cell component.
#include "grid/Cell.h"
#include "grid/CellOccupants.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace game {

class GameCell : public platform::Component {
public:
    enum class CellTypeEnum : int {
        Walkable = 0,
        Tower = 1,  // a tower slot, built or not
        Resource = 2,
        Blocker = 3,
        Water = 4,
        SpawnPoint = 5,
    };

    platform::Handle<game::Tower> Tower;
    platform::Handle<game::Resource> Resource;
    platform::Handle<game::Blocker> Blocker;
    float BuildProgressMax = 0.0f;      // seconds of the construction under way here
    float BuildProgressCurrent = 0.0f;  // seconds of it still to go
    CellTypeEnum CellType = CellTypeEnum::Walkable;

    // The Cell component of the same object.
    game::Cell* Cell() const {
        // Looked up once: the game asks for it for every cell under a unit, many times a frame.
        if (!_cell)
            _cell = GetComponent<game::Cell>();
        return _cell.Get();
    }

private:
    mutable platform::Handle<game::Cell> _cell;
};

}  // namespace game
