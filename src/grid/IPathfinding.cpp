/*
 * Finds a cell's neighbours and turns a finished search's came-from links into a path, for
 * searches that derive from IPathfinding.
 */
#include "grid/IPathfinding.h"

namespace game {

std::vector<Cell*> IPathfinding::GetNeigbours(const MovementGraph& p_edges, const Cell* p_node) {
    std::vector<Cell*> out;
    if (p_node)
        p_edges.ForEachEdge(*p_node, [&](Cell& p_neighbour, int) { out.push_back(&p_neighbour); });
    return out;
}

Path IPathfinding::Reconstruct(const MovementGraph& p_edges, const CameFrom& p_cameFrom,
                               const Cell* p_origin, const Cell* p_destination) {
    Path path;
    if (p_origin == p_destination || !p_cameFrom.count(p_destination))
        return path;
    // The graph's own list supplies the non-const pointer a path needs, so the destination must be
    // one of its nodes.
    Cell* node = p_edges.Nodes()[p_edges.IdOf(p_destination)];
    for (;;) {
        path.emplace_back(node);
        Cell* from = p_cameFrom.at(node);
        if (from == p_origin || !from)
            break;
        node = from;
    }
    return path;
}

}  // namespace game
