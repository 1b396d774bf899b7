#pragma once
// Moves one entity to a clicked cell, within the cells it could enter when the controller
// last entered its state. A small stand-alone driver; the level's commands do not use it.
#include <vector>

#include "grid/Cell.h"
#include "grid/CellGrid.h"
#include "platform/Handle.h"

namespace game {

class Entity;

class UnitController {
public:
    UnitController(CellGrid& p_cellGrid, Entity& p_unit);

    // Takes the cells the unit may be sent to now.
    void OnStateEnter();
    // Stops the unit, then walks it to p_cell when the cell is free and was available.
    void OnCellClicked(Cell* p_cell);

    const std::vector<platform::Handle<Cell>>& PathsInRange() const { return _pathsInRange; }

private:
    platform::Handle<CellGrid> _cellGrid;
    platform::Handle<Entity> _unit;
    std::vector<platform::Handle<Cell>> _pathsInRange;
};

}  // namespace game
