#pragma once
// Greedy best-first search: always expands the node estimated nearest; may find a longer way
// than A* but never revisits a node.
#include "grid/IPathfinding.h"

namespace game {

class GreedyBestFirstSearch : public IPathfinding {
public:
    Path FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                  const Cell* p_destinationNode) override;
};

}  // namespace game
