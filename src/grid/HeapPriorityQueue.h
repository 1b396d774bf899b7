#pragma once
// Binary min-heap in array layout. The order in which equal priorities come out decides which
// of several equally short paths a unit takes, so the sift steps are written out here rather
// than left to a standard library: four equal entries A, B, C, D come out A, D, C, B.
#include <cstddef>
#include <utility>
#include <vector>

#include "grid/IPriorityQueue.h"

namespace game {

// One heap entry. Priorities are kept as floats, as they are compared.
template <class T>
struct PriorityQueueNode {
    T Item{};
    float Priority = 0.0f;

    PriorityQueueNode() = default;
    PriorityQueueNode(T p_item, float p_priority) : Item(std::move(p_item)), Priority(p_priority) {}
    int CompareTo(const PriorityQueueNode& p_other) const {
        return Priority < p_other.Priority ? -1 : (Priority > p_other.Priority ? 1 : 0);
    }
};

// The heap over any item type; the searches use it with node indexes, the public queue with
// graph nodes. Clear keeps the storage, so a reused heap does not allocate.
template <class T>
class BasicHeapPriorityQueue {
public:
    int Count() const { return static_cast<int>(_queue.size()); }
    void Clear() { _queue.clear(); }
    void Reserve(std::size_t p_capacity) { _queue.reserve(p_capacity); }

    void Enqueue(T p_item, int p_priority) {
        _queue.emplace_back(std::move(p_item), static_cast<float>(p_priority));
        std::ptrdiff_t c = static_cast<std::ptrdiff_t>(_queue.size()) - 1;
        while (c > 0) {
            const std::ptrdiff_t p = (c - 1) / 2;
            // Never rises above an entry of equal priority.
            if (_queue[c].CompareTo(_queue[p]) >= 0)
                break;
            std::swap(_queue[c], _queue[p]);
            c = p;
        }
    }

    // The caller checks Count first; an empty heap gives a default item.
    T Dequeue() {
        if (_queue.empty())
            return T{};
        T result = std::move(_queue.front().Item);
        _queue.front() = std::move(_queue.back());
        _queue.pop_back();
        const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(_queue.size()) - 1;
        std::ptrdiff_t p = 0;
        for (;;) {
            std::ptrdiff_t c = 2 * p + 1;
            if (c > last)
                break;
            // On equal priorities the left child is taken.
            if (c + 1 <= last && _queue[c + 1].CompareTo(_queue[c]) < 0)
                c = c + 1;
            if (_queue[p].CompareTo(_queue[c]) <= 0)
                break;
            std::swap(_queue[p], _queue[c]);
            p = c;
        }
        return result;
    }

private:
    std::vector<PriorityQueueNode<T>> _queue;
};

class HeapPriorityQueue : public IPriorityQueue {
public:
    int Count() const override { return _heap.Count(); }
    void Enqueue(IGraphNode* p_item, int p_priority) override { _heap.Enqueue(p_item, p_priority); }
    IGraphNode* Dequeue() override { return _heap.Dequeue(); }

private:
    BasicHeapPriorityQueue<IGraphNode*> _heap;
};

}  // namespace game
