/*
 * Spreads from the origin in first-in, first-out order, noting each cell's predecessor, and leaves
 * turning that map into a path to Reconstruct.
 */
#include "grid/BreadthFirstSearch.h"

#include <deque>

namespace game {

Path BreadthFirstSearch::FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                                  const Cell* p_destinationNode) {
    std::deque<const Cell*> frontier{p_originNode};
    // The origin's null entry marks it as visited, so no neighbour can become its predecessor.
    CameFrom cameFrom{{p_originNode, nullptr}};
    while (!frontier.empty()) {
        const Cell* current = frontier.front();
        frontier.pop_front();
        if (current == p_destinationNode)
            break;
        for (Cell* next : GetNeigbours(p_edges, current)) {
            if (cameFrom.count(next))
                continue;
            cameFrom[next] = const_cast<Cell*>(current);
            frontier.push_back(next);
        }
    }
    // If the frontier ran dry first, the destination has no entry here.
    return Reconstruct(p_edges, cameFrom, p_originNode, p_destinationNode);
}

}  // namespace game
