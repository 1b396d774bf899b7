#pragma once
// A path search over a movement graph. A path lists the cells from the destination back toward
// the origin, the origin excluded; it is empty when there is no way or origin is destination.
#include <unordered_map>
#include <vector>

#include "grid/Cell.h"
#include "grid/MovementGraph.h"
#include "platform/Handle.h"

namespace game {

using Path = std::vector<platform::Handle<Cell>>;

class IPathfinding {
public:
    virtual ~IPathfinding() = default;
    virtual Path FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                          const Cell* p_destinationNode) = 0;

    // The neighbours p_node has edges to, in order; empty when it has no entry.
    static std::vector<Cell*> GetNeigbours(const MovementGraph& p_edges, const Cell* p_node);

protected:
    using CameFrom = std::unordered_map<const Cell*, Cell*>;
    // Walks the came-from links back from the destination (origin maps to null).
    static Path Reconstruct(const MovementGraph& p_edges, const CameFrom& p_cameFrom,
                            const Cell* p_origin, const Cell* p_destination);
};

}  // namespace game
