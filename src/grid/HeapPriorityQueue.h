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
    // CompareTo(p_other) < 0 and > 0, as single comparisons for the heap's inner loops.
    bool Less(const PriorityQueueNode& p_other) const { return Priority < p_other.Priority; }
    bool Greater(const PriorityQueueNode& p_other) const { return Priority > p_other.Priority; }
};

// The heap over any item type; the searches use it with node indexes, the public queue with
// graph nodes. Clear keeps the storage, so a reused heap does not allocate.
template <class T>
class BasicHeapPriorityQueue {
public:
    int Count() const { return static_cast<int>(_queue.size()); }
    void Clear() { _queue.clear(); }
    void Reserve(std::size_t p_capacity) { _queue.reserve(p_capacity); }

    // Appends the entry and sifts it up. The entry moves up through a hole instead of being
    // swapped step by step, which leaves the same layout.
    void Enqueue(T p_item, int p_priority) {
        PriorityQueueNode<T> entry(std::move(p_item), static_cast<float>(p_priority));
        _queue.emplace_back();
        std::ptrdiff_t c = static_cast<std::ptrdiff_t>(_queue.size()) - 1;
        while (c > 0) {
            const std::ptrdiff_t p = (c - 1) / 2;
            // Never rises above an entry of equal priority.
            if (!entry.Less(_queue[p]))
                break;
            _queue[c] = std::move(_queue[p]);
            c = p;
        }
        _queue[c] = std::move(entry);
    }

    // Takes out the root: the last entry goes to the root and sifts down, towards the smaller
    // child and the left one on equal priorities. The caller checks Count first; an empty heap
    // gives a default item.
    T Dequeue() {
        if (_queue.empty())
            return T{};
        T result = std::move(_queue.front().Item);
        PriorityQueueNode<T> moving = std::move(_queue.back());
        _queue.pop_back();
        const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(_queue.size()) - 1;
        if (last < 0)
            return result;
        PriorityQueueNode<T>* q = _queue.data();
        std::ptrdiff_t p = 0;
        for (;;) {
            std::ptrdiff_t c = 2 * p + 1;
            if (c > last)
                break;
            // Written as arithmetic so the choice compiles without a branch.
            c += static_cast<std::ptrdiff_t>(c + 1 <= last && q[c + 1].Less(q[c]));
            // Stops at the first child that is not smaller: the heap holds many equal
            // priorities, so this is usually near the top.
            if (!moving.Greater(q[c]))
                break;
            q[p] = std::move(q[c]);
            p = c;
        }
        q[p] = std::move(moving);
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
