#pragma once
// A* written the plain way: the movement graph built in full as an ordered map of
// insertion-ordered neighbour lists, fresh ordered maps for costs and predecessors on every
// call, and a list-backed binary heap. Slow on purpose; it is the yardstick the faster path
// answers are held against, and a switch of the level's paths runs the game on it.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "grid/Cell.h"

namespace game::literal {

// Neighbour -> cost, in insertion order.
using NeighbourMap = std::vector<std::pair<IGraphNode*, int>>;
using EdgeMap = std::map<IGraphNode*, NeighbourMap>;
using CellRule = std::function<bool(const Cell&)>;

// A unit's movement graph: every cell of p_cells that passes the rule (or is the unit's own
// cell) gets an entry; its passable orthogonal neighbours, in ascending Direction order, become
// its edges at the neighbour's MovementCost.
EdgeMap BuildGraph(const std::vector<Cell*>& p_cells, const Cell* p_ownCell,
                   const CellRule& p_traversable);

// Destination first, origin excluded; empty when unreachable or origin is destination.
std::vector<IGraphNode*> FindPath(const EdgeMap& p_edges, IGraphNode* p_origin,
                                  IGraphNode* p_destination);

}  // namespace game::literal
