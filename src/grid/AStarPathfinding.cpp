#include "grid/AStarPathfinding.h"

#include <algorithm>

#include "grid/CellGrid.h"
#include "grid/Square.h"

namespace game {

Path AStarPathfinding::FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                                const Cell* p_destinationNode) {
    Path path;
    FindPath(p_edges, p_originNode, p_destinationNode, path);
    return path;
}

void AStarPathfinding::BeginSearch(int p_nodeCount) {
    if (static_cast<int>(_state.size()) < p_nodeCount)
        _state.resize(p_nodeCount);
    if (_stamp >= kMaxStamp) {
        std::fill(_state.begin(), _state.end(), NodeState{});
        _stamp = 0;
    }
    ++_stamp;
    _heap.Clear();
}

template <class Neighbours>
void AStarPathfinding::Search(const MovementGraph& p_edges, int p_origin, int p_destination,
                              Neighbours&& p_neighbours) {
    Cell* const* cells = p_edges.Nodes().data();
    NodeState* state = _state.data();
    const std::uint32_t stamp = _stamp;
    const Cell& destinationCell = *cells[p_destination];

    // Square distances are final, so for a square destination the estimate is computed from
    // the offset coordinates without the virtual calls.
    const bool squareDestination = dynamic_cast<const Square*>(&destinationCell) != nullptr;
    const glm::vec2 destinationOffset = destinationCell.OffsetCoord();

    // Asks the unit's rule about a cell once per search; it reads state no search changes.
    auto see = [&](int p_node) -> NodeState& {
        NodeState& ns = state[p_node];
        if (ns.seen != stamp) {
            const Cell& cell = *cells[p_node];
            ns.seen = stamp;
            ns.cost = kUnreached;
            ns.from = -1;
            ns.step = kImpassable;
            if (p_edges.IsTraversable(cell)) {
                ns.step = MovementGraph::EdgeCost(cell);
                ns.estimate = squareDestination
                                  ? SquareDistance(destinationOffset, cell.OffsetCoord())
                                  : Heuristic(destinationCell, cell);
            }
        }
        return ns;
    };

    // Every node but the origin is reached through an edge, so it is passable and has an entry.
    NodeState& start = see(p_origin);
    const bool originHasEntry = cells[p_origin] == p_edges.OwnCell() || start.step != kImpassable;
    start.cost = 0;
    _heap.Enqueue(p_origin, 0);
    while (_heap.Count() > 0) {
        const int current = _heap.Dequeue();
        if (current == p_destination)
            break;
        if (current == p_origin && !originHasEntry)
            continue;
        const int currentCost = state[current].cost;
        const std::array<int, 4> neighbours = p_neighbours(current);
        // Cells live apart in memory: fetch the fields a rule usually reads (the cell's flags
        // and its subclass's first fields) for all four before asking about any of them.
        for (const int next : neighbours) {
            if (next >= 0 && state[next].seen != stamp) {
                const char* flags = reinterpret_cast<const char*>(&cells[next]->IsTaken);
                __builtin_prefetch(flags);
                __builtin_prefetch(flags + 64);
            }
        }
        for (const int next : neighbours) {
            if (next < 0)
                continue;
            NodeState& ns = see(next);
            if (ns.step == kImpassable)
                continue;
            // An unreached cell has the largest cost, so any route improves on it.
            const int newCost = currentCost + ns.step;
            if (newCost >= ns.cost)
                continue;
            ns.cost = newCost;
            ns.from = current;
            _heap.Enqueue(next, newCost + ns.estimate);
        }
    }
}

void AStarPathfinding::FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                                const Cell* p_destinationNode, Path& p_path) {
    p_path.clear();
    const int origin = p_edges.IdOf(p_originNode);
    const int destination = p_edges.IdOf(p_destinationNode);
    // Edges only lead to cells of the graph, so a destination outside it is never reached.
    if (origin < 0 || destination < 0 || origin == destination)
        return;
    BeginSearch(p_edges.NodeCount());
    Cell* const* cells = p_edges.Nodes().data();
    if (const CellGrid* grid = p_edges.Grid()) {
        const std::array<int, 4>* links = grid->OrthogonalNeighbours().data();
        Search(p_edges, origin, destination, [links](int p_node) { return links[p_node]; });
    } else {
        Search(p_edges, origin, destination, [&](int p_node) {
            std::array<int, 4> out;
            for (int k = 0; k < 4; ++k)
                out[k] =
                    p_edges.IdOf(cells[p_node]->GetNeighbor(MovementGraph::kEdgeDirections[k]));
            return out;
        });
    }

    const NodeState& reached = _state[destination];
    if (reached.seen != _stamp || reached.cost == kUnreached)
        return;
    for (int node = destination;;) {
        p_path.emplace_back(cells[node]);
        const int from = _state[node].from;
        if (from == origin || from < 0)
            break;
        node = from;
    }
}

}  // namespace game
