#pragma once
// How path searches see a node: distance estimates, scratch values of the phase-marking
// search, neighbour slots and coordinates.
#include "grid/Coordinates.h"
#include "grid/Direction.h"

namespace game {

class IGraphNode {
public:
    virtual ~IGraphNode() = default;

    // Estimate of the number of steps to p_other (never more than the true number).
    virtual int GetDistance(const IGraphNode* p_other) const = 0;
    virtual int SearchPhase() const = 0;
    virtual void SearchPhase(int p_value) = 0;
    virtual int Distance() const = 0;
    virtual void Distance(int p_value) = 0;
    virtual IGraphNode* PathFrom() const = 0;
    virtual void PathFrom(IGraphNode* p_node) = 0;
    virtual int SearchHeuristic() const = 0;
    virtual void SearchHeuristic(int p_value) = 0;
    // Distance + SearchHeuristic.
    virtual int SearchPriority() const = 0;
    // The node in that slot, or null at the border.
    virtual IGraphNode* GetNeighbor(Direction p_direction) const = 0;
    virtual Coordinates GetCoordinates() const = 0;
};

}  // namespace game
