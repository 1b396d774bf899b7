/*
 * Searches by writing its state into the cells and then reads the path back out of them. Search
 * spreads from the origin through the frontier queue, leaving a PathFrom link in each cell it
 * reaches. FindPath runs Search first and follows those links from the destination, so they must
 * not be overwritten in between.
 */
#include "grid/CustomPathfinding.h"

namespace game {

bool CustomPathfinding::Search(const MovementGraph& p_edges, const Cell* p_fromCell,
                               const Cell* p_toCell) {
    if (!p_fromCell)
        return false;
    // A node at phase is queued, at phase + 1 expanded, and below phase unreached. The first
    // search uses 2 and 3, the second 4 and 5, so a leftover 3 counts as unreached.
    const int phase = searchFrontierPhase += 2;
    searchFrontier.Clear();
    // The start is one of the grid's cells; the graph hands out writable pointers to them.
    const int fromId = p_edges.IdOf(p_fromCell);
    Cell* from = fromId >= 0 ? p_edges.Nodes()[fromId] : const_cast<Cell*>(p_fromCell);
    from->SearchPhase(phase);
    from->Distance(0);
    searchFrontier.Enqueue(from, from->SearchPriority());
    while (searchFrontier.Count() > 0) {
        auto* current = static_cast<Cell*>(searchFrontier.Dequeue());
        if (!current)
            break;
        current->SearchPhase(current->SearchPhase() + 1);
        // Tested when the node leaves the queue rather than when it is first reached, so a cheaper
        // way found meanwhile still replaces its link.
        if (current == p_toCell)
            return true;
        for (Cell* neighbour : GetNeigbours(p_edges, current)) {
            if (!neighbour || neighbour->SearchPhase() > phase)
                continue;
            const int distance = current->Distance() + kStepCost;
            if (neighbour->SearchPhase() < phase) {
                neighbour->SearchPhase(phase);
                neighbour->Distance(distance);
                neighbour->PathFrom(current);
                neighbour->SearchHeuristic(
                    p_toCell ? neighbour->GetCoordinates().DistanceTo(p_toCell->GetCoordinates())
                             : 0);
                searchFrontier.Enqueue(neighbour, neighbour->SearchPriority());
            } else if (distance < neighbour->Distance()) {
                // Read before Distance changes, because it names the bucket the entry still sits
                // in; Change asks the node for the new one.
                const int oldPriority = neighbour->SearchPriority();
                neighbour->Distance(distance);
                neighbour->PathFrom(current);
                searchFrontier.Change(neighbour, oldPriority);
            }
        }
    }
    return false;
}

Path CustomPathfinding::FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                                 const Cell* p_destinationNode) {
    Path path;
    if (!Search(p_edges, p_originNode, p_destinationNode))
        return path;
    // Reached nodes are cells of the graph; their PathFrom links lead back to the origin.
    const int id = p_edges.IdOf(p_destinationNode);
    Cell* node = id >= 0 ? p_edges.Nodes()[id] : nullptr;
    // Lists the destination first and leaves out the origin: a way A, B, C gives C, B. An empty
    // path means either no way or origin and destination being the same.
    while (node && node != p_originNode) {
        path.emplace_back(node);
        node = static_cast<Cell*>(node->PathFrom());
    }
    return path;
}

}  // namespace game
