#include "grid/AStarPathfinding.h"

#include <algorithm>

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

bool AStarPathfinding::Passable(const MovementGraph& p_edges, NodeState& p_state,
                                const Cell& p_cell) {
    // The unit's rule is asked once per cell and search; it reads state no search changes.
    if (p_state.passable == 2 * _stamp + 1)
        return true;
    if (p_state.passable == 2 * _stamp)
        return false;
    const bool passable = p_edges.IsTraversable(p_cell);
    p_state.passable = 2 * _stamp + (passable ? 1 : 0);
    return passable;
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
    NodeState* state = _state.data();
    const std::uint32_t stamp = _stamp;

    // Square distances are final, so for a square destination the estimate is computed from
    // the offset coordinates without the virtual calls.
    const bool squareDestination = dynamic_cast<const Square*>(p_destinationNode) != nullptr;
    const glm::vec2 destinationOffset = p_destinationNode->OffsetCoord();

    // Every node but the origin is reached through an edge, so it is passable and has an entry.
    const bool originHasEntry = p_edges.HasEntry(p_originNode);

    state[origin].reached = stamp;
    state[origin].cost = 0;
    state[origin].from = -1;
    _heap.Enqueue(origin, 0);
    while (_heap.Count() > 0) {
        const int current = _heap.Dequeue();
        if (current == destination)
            break;
        if (current == origin && !originHasEntry)
            continue;
        const Cell& cell = *cells[current];
        const int currentCost = state[current].cost;
        for (Direction d : MovementGraph::kEdgeDirections) {
            Cell* neighbour = cell.GetNeighbor(d);
            if (!neighbour)
                continue;
            const int next = p_edges.IdOf(neighbour);
            if (next < 0)
                continue;
            NodeState& ns = state[next];
            if (!Passable(p_edges, ns, *neighbour))
                continue;
            const int newCost = currentCost + MovementGraph::EdgeCost(*neighbour);
            if (ns.reached == stamp && newCost >= ns.cost)
                continue;
            ns.reached = stamp;
            ns.cost = newCost;
            ns.from = current;
            const int estimate = squareDestination
                                     ? SquareDistance(destinationOffset, neighbour->OffsetCoord())
                                     : Heuristic(*p_destinationNode, *neighbour);
            _heap.Enqueue(next, newCost + estimate);
        }
    }

    if (state[destination].reached != stamp)
        return;
    for (int node = destination;;) {
        p_path.emplace_back(cells[node]);
        const int from = state[node].from;
        if (from == origin || from < 0)
            break;
        node = from;
    }
}

}  // namespace game
