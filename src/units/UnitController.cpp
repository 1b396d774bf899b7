/*
 * Keeps a snapshot of the cells a unit can reach and sends it to a clicked one. Clicks are checked
 * against that snapshot, so OnStateEnter has to run first; until then no click moves the unit.
 */
#include "units/UnitController.h"

#include <algorithm>

#include "units/Entity.h"

namespace game {

UnitController::UnitController(CellGrid& p_cellGrid, Entity& p_unit)
    : _cellGrid(&p_cellGrid), _unit(&p_unit) {}

void UnitController::OnStateEnter() {
    _pathsInRange.clear();
    Entity* unit = _unit.Get();
    CellGrid* grid = _cellGrid.Get();
    if (!unit || !grid)
        return;
    for (Cell* cell : unit->GetAvailableDestinations(grid->Cells()))
        _pathsInRange.emplace_back(cell);
}

void UnitController::OnCellClicked(Cell* p_cell) {
    Entity* unit = _unit.Get();
    CellGrid* grid = _cellGrid.Get();
    if (!unit || !grid)
        return;
    // Comes before the cell checks, so even a click on a null, taken or unreachable cell halts a
    // walk.
    if (unit->isMoving)
        unit->StopMoving();
    if (!p_cell || p_cell->IsTaken)
        return;
    const bool inRange = std::any_of(_pathsInRange.begin(), _pathsInRange.end(),
                                     [&](const platform::Handle<Cell>& c) { return c.Is(p_cell); });
    if (!inRange)
        return;
    // Sought afresh, as the snapshot holds cells, not routes.
    Path path = unit->FindPath(grid->Cells(), p_cell);
    if (!path.empty())
        unit->Move(p_cell, std::move(path));
}

}  // namespace game
