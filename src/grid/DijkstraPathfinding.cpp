/*
 * Expands cells in order of their known cost from the origin, recording for each the cell it was
 * best reached from, and has Reconstruct turn those links into a path.
 */
#include "grid/DijkstraPathfinding.h"

#include "grid/HeapPriorityQueue.h"

namespace game {

Path DijkstraPathfinding::FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                                   const Cell* p_destinationNode) {
    BasicHeapPriorityQueue<const Cell*> frontier;
    frontier.Enqueue(p_originNode, 0);
    CameFrom cameFrom{{p_originNode, nullptr}};
    std::unordered_map<const Cell*, int> costSoFar{{p_originNode, 0}};
    while (frontier.Count() > 0) {
        const Cell* current = frontier.Dequeue();
        if (current)
            p_edges.ForEachEdge(*current, [&](Cell& p_next, int p_cost) {
                const int newCost = costSoFar[current] + p_cost;
                auto known = costSoFar.find(&p_next);
                // A cheaper way queues the cell again instead of moving its entry. If a cell known
                // at 12 is found at 10, it comes out at 10 first, and the entry left at 12 later
                // finds nothing to improve.
                if (known != costSoFar.end() && newCost >= known->second)
                    return;
                costSoFar[&p_next] = newCost;
                cameFrom[&p_next] = const_cast<Cell*>(current);
                frontier.Enqueue(&p_next, newCost);
            });
        if (current == p_destinationNode)
            break;
    }
    return Reconstruct(p_edges, cameFrom, p_originNode, p_destinationNode);
}

}  // namespace game
