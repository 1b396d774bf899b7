/*
 * Expands cells by estimated distance to the destination alone, ignoring the cost so far, and
 * passes the recorded links to Reconstruct.
 */
#include "grid/GreedyBestFirstSearch.h"

#include "grid/AStarPathfinding.h"
#include "grid/HeapPriorityQueue.h"

namespace game {

Path GreedyBestFirstSearch::FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                                     const Cell* p_destinationNode) {
    BasicHeapPriorityQueue<const Cell*> frontier;
    frontier.Enqueue(p_originNode, 0);
    CameFrom cameFrom{{p_originNode, nullptr}};
    while (frontier.Count() > 0) {
        const Cell* current = frontier.Dequeue();
        if (current == p_destinationNode)
            break;
        for (Cell* next : GetNeigbours(p_edges, current)) {
            // The first link to a cell is final, even if a shorter way turns up later. The origin
            // is entered beforehand, so it is not queued again.
            if (cameFrom.count(next))
                continue;
            cameFrom[next] = const_cast<Cell*>(current);
            // Without a destination each cell gets priority 0, and the estimate no longer steers
            // the order.
            frontier.Enqueue(next, p_destinationNode
                                       ? AStarPathfinding::Heuristic(*p_destinationNode, *next)
                                       : 0);
        }
    }
    return Reconstruct(p_edges, cameFrom, p_originNode, p_destinationNode);
}

}  // namespace game
