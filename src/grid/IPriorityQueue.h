#pragma once
// A queue of graph nodes taken out lowest integer priority first.
#include "grid/IGraphNode.h"

namespace game {

class IPriorityQueue {
public:
    virtual ~IPriorityQueue() = default;
    virtual int Count() const = 0;
    virtual void Enqueue(IGraphNode* p_item, int p_priority) = 0;
    virtual IGraphNode* Dequeue() = 0;
};

}  // namespace game
