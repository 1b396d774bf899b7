/*
 * Keeps a cell's links, place and step cost, and tells its grid when they change. Index and link
 * changes only set dirty flags on the grid, while a new offset or step cost is reported at once
 * through OnSearchDataChanged. A cell without a grid skips these notices.
 */
#include "grid/Cell.h"

#include "grid/CellGrid.h"
#include "platform/Log.h"

namespace game {

IGraphNode* Cell::PathFrom() const {
    return _pathFrom.Get();
}

void Cell::PathFrom(IGraphNode* p_node) {
    _pathFrom = platform::Handle<Cell>(dynamic_cast<Cell*>(p_node));
}

// Call before linking: this empties the cell's own slots, not the opposite slots its neighbours
// hold.
void Cell::Init(int p_index) {
    _index = p_index;
    _neighbors = {};
    if (CellGrid* grid = Grid()) {
        grid->_topologyDirty = true;
        grid->_indexDirty = true;
    }
}

void Cell::OnDestroy() {
    if (CellGrid* grid = Grid())
        grid->ForgetCell(*this);
}

Cell* Cell::GetNeighbor(Direction p_direction) const {
    const int slot = static_cast<int>(p_direction);
    if (slot < 0 || slot >= kDirectionCount)
        return nullptr;
    return _neighbors[slot].Get();
}

void Cell::SetNeighbor(Direction p_direction, Cell* p_cell) {
    const int slot = static_cast<int>(p_direction);
    if (slot < 0 || slot >= kDirectionCount) {
        platform::Log::Error("SetNeighbor: no such direction " + std::to_string(slot));
        return;
    }
    _neighbors[slot] = platform::Handle<Cell>(p_cell);
    if (CellGrid* grid = Grid())
        grid->_topologyDirty = true;
    // A null p_cell empties this side only; the cell linked here before keeps its slot.
    if (p_cell) {
        p_cell->_neighbors[static_cast<int>(Opposite(p_direction))] = platform::Handle<Cell>(this);
        if (CellGrid* grid = p_cell->Grid())
            grid->_topologyDirty = true;
    }
}

void Cell::OffsetCoord(glm::vec2 p_value) {
    _offsetCoord = p_value;
    if (CellGrid* grid = Grid())
        grid->OnSearchDataChanged(*this);
}

Cell::StepCost& Cell::StepCost::operator=(int p_value) {
    // Stored before the notice, because the grid is handed just the cell, not the new value.
    _value = p_value;
    if (CellGrid* grid = _owner->Grid())
        grid->OnSearchDataChanged(*_owner);
    return *this;
}

int Cell::GetDistance(const IGraphNode* p_other) const {
    return GetDistance(dynamic_cast<const Cell*>(p_other));
}

}  // namespace game
