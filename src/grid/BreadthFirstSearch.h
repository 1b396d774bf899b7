#pragma once
// Breadth-first search: step costs are ignored and the first predecessor found is final.
#include "grid/IPathfinding.h"

namespace game {

class BreadthFirstSearch : public IPathfinding {
public:
    Path FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                  const Cell* p_destinationNode) override;
};

}  // namespace game
