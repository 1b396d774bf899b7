#pragma once
// Dijkstra's search: A* without an estimate, testing for the destination after relaxing.
#include "grid/IPathfinding.h"

namespace game {

class DijkstraPathfinding : public IPathfinding {
public:
    Path FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                  const Cell* p_destinationNode) override;
};

}  // namespace game
