#pragma once
// The graph a unit walks on: its passable cells (and its own cell) as nodes, each with edges
// to its passable orthogonal neighbours in the order E, N, W, S, costing the neighbour's
// MovementCost. It is evaluated on demand from the cells' state rather than built up front, so
// a request costs only what its search touches; the unit's rule must not change while a search
// over the graph runs. A unit asks for a path with
//
//   const MovementGraph graph(grid.Cells(), Cell, [this](const Cell& c) { return Rule(c); });
//   const Path path = pathfinder.FindPath(graph, Cell, destination);
//
// A caller that already keeps the rule's answers for a layout in a flat array (one byte per
// position of grid.Cells(), non-zero for passable) hands the array over instead, and the search
// reads it rather than asking the rule cell by cell:
//
//   const MovementGraph graph(grid.Cells(), origin, passable, destination, destinationPassable);
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "grid/Cell.h"
#include "grid/CellGrid.h"

namespace game {

class MovementGraph {
public:
    using Traversable = std::function<bool(const Cell&)>;

    // The directions edges leave a node in: the orthogonal ones in ascending Direction order.
    static constexpr std::array<Direction, 4> kEdgeDirections = kOrthogonalDirections;

    // p_cells is a grid's Cells list (or a copy of it, searched more slowly) and must outlive
    // the graph; p_ownCell, which may be null, is a node even when it fails p_traversable.
    MovementGraph(const std::vector<Cell*>& p_cells, const Cell* p_ownCell,
                  Traversable p_traversable)
        : _cells(&p_cells), _ownCell(p_ownCell), _traversable(std::move(p_traversable)) {
        FindGrid();
    }

    // Passability from a flat array: p_passable[i] != 0 when the unit may enter p_cells[i]. The
    // array must be as long as p_cells (otherwise no cell is passable, and an error is logged)
    // and must neither change nor go away while a search over the graph runs. p_target, which
    // may be null, takes p_targetPassable instead of its entry: a request's destination that a
    // rule lets the unit enter though it may not cross it. Step costs are still the cells'.
    MovementGraph(const std::vector<Cell*>& p_cells, const Cell* p_ownCell,
                  std::span<const std::uint8_t> p_passable, const Cell* p_target = nullptr,
                  bool p_targetPassable = false);

    const std::vector<Cell*>& Nodes() const { return *_cells; }
    int NodeCount() const { return static_cast<int>(_cells->size()); }
    const Cell* OwnCell() const { return _ownCell; }
    // The grid whose own Cells list the graph spans, or null for any other list.
    const CellGrid* Grid() const { return _grid; }

    // The cell's position in the list, or -1 when it is not one of its cells.
    int IdOf(const Cell* p_cell) const {
        if (!p_cell)
            return -1;
        const int id = p_cell->GridPosition();
        return id >= 0 && id < NodeCount() && (*_cells)[id] == p_cell ? id : -1;
    }
    bool IsTraversable(const Cell& p_cell) const {
        if (!_flat)
            return _traversable && _traversable(p_cell);
        return IsTraversableAt(IdOf(&p_cell));
    }
    // The flat array's answer for a position of the list; only for graphs made from one.
    bool IsTraversableAt(int p_id) const {
        if (p_id < 0)
            return false;
        if (p_id == _targetId)
            return _targetPassable;
        return p_id < static_cast<int>(_passable.size()) && _passable[p_id] != 0;
    }
    // Whether passability comes from a flat array (IsTraversableAt) rather than a rule.
    bool IsFlat() const { return _flat; }
    // Whether the cell has outgoing edges at all: one of the cells, and passable or the own cell.
    bool HasEntry(const Cell* p_cell) const {
        return IdOf(p_cell) >= 0 && (p_cell == _ownCell || IsTraversable(*p_cell));
    }
    // Negative costs would let a search loop for ever; they count as free steps.
    static int EdgeCost(const Cell& p_to) { return EdgeCost(static_cast<int>(p_to.MovementCost)); }
    static int EdgeCost(int p_movementCost) { return std::max(0, p_movementCost); }

    // Calls p_visit(neighbour, cost) for each edge leaving p_cell, in order.
    template <class Visit>
    void ForEachEdge(const Cell& p_cell, Visit&& p_visit) const {
        if (!HasEntry(&p_cell))
            return;
        for (Direction d : kEdgeDirections) {
            Cell* neighbour = p_cell.GetNeighbor(d);
            if (neighbour && IdOf(neighbour) >= 0 && IsTraversable(*neighbour))
                p_visit(*neighbour, EdgeCost(*neighbour));
        }
    }

private:
    void FindGrid() {
        if (!_cells->empty()) {
            const CellGrid* grid = _cells->front()->Grid();
            if (grid && &grid->Cells() == _cells)
                _grid = grid;
        }
    }

    const std::vector<Cell*>* _cells;
    const Cell* _ownCell;
    Traversable _traversable;
    const CellGrid* _grid = nullptr;
    bool _flat = false;
    std::span<const std::uint8_t> _passable;
    int _targetId = -1;
    bool _targetPassable = false;
};

}  // namespace game
