#pragma once
// Bucket queue indexed by integer priority (0 or more) for the phase-marking search: O(1)
// insertion, last in first out within a bucket, and moving an entry to a new bucket.
#include <climits>
#include <vector>

#include "grid/IPriorityQueue.h"

namespace game {

class CustomPriorityQueue : public IPriorityQueue {
public:
    int Count() const override { return count; }
    // Priorities index the buckets, and are kept as floats, which name every integer only up to
    // 2^24; a priority outside 0 ... kMaxPriority is refused with a log line.
    static constexpr int kMaxPriority = 1 << 24;

    void Enqueue(IGraphNode* p_item, int p_priority) override;
    // The head of the lowest non-empty bucket, or null when there is none.
    IGraphNode* Dequeue() override;
    void Clear();
    // Moves p_item's entry from bucket p_oldPriority to the bucket of its SearchPriority. A
    // refused request (no such entry, a new priority out of range) leaves the queue as it was.
    void Change(IGraphNode* p_item, int p_oldPriority);

private:
    // One entry; entries live in a pool and chain by position.
    struct Entry {
        IGraphNode* Item = nullptr;
        float Priority = 0.0f;
        int NextWithSamePriority = -1;
    };
    static constexpr int kNone = -1;

    void _Enqueue(int p_entry);
    int NewEntry(IGraphNode* p_item, int p_priority);

    std::vector<int> list;  // head entry of each bucket, kNone when empty
    int count = 0;
    int minimum = INT_MAX;
    std::vector<Entry> _entries;
    std::vector<int> _free;
};

}  // namespace game
