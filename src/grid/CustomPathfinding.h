#pragma once
// A* over a bucket queue that keeps its state in the nodes: each search advances a phase
// counter by 2, so nodes marked by earlier searches count as unreached without being cleared.
// Steps cost a fixed 10 and the estimate is the coordinate distance to the target. Two searches
// must not run over the same nodes at once.
#include "grid/CustomPriorityQueue.h"
#include "grid/IPathfinding.h"

namespace game {

class CustomPathfinding : public IPathfinding {
public:
    Path FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                  const Cell* p_destinationNode) override;
    // True when p_toCell was reached; leaves Distance, PathFrom and the phase in the nodes.
    bool Search(const MovementGraph& p_edges, const Cell* p_fromCell, const Cell* p_toCell);

private:
    static constexpr int kStepCost = 10;
    CustomPriorityQueue searchFrontier;
    int searchFrontierPhase = 0;
};

}  // namespace game
