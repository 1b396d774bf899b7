/*
 * Keeps one chain of entries per priority and takes from the lowest chain that is not empty. The
 * buckets and the chains hold positions in the _entries pool instead of pointers, so they stay
 * valid when the pool grows. Dequeue moves minimum up past empty buckets, and _Enqueue lowers it
 * again when a smaller priority arrives.
 */
#include "grid/CustomPriorityQueue.h"

#include <string>

#include "platform/Log.h"

namespace game {

// Reuses a freed slot before growing the pool, and overwrites the whole entry so that no old chain
// link survives.
int CustomPriorityQueue::NewEntry(IGraphNode* p_item, int p_priority) {
    int id;
    if (!_free.empty()) {
        id = _free.back();
        _free.pop_back();
    } else {
        id = static_cast<int>(_entries.size());
        _entries.emplace_back();
    }
    _entries[id] = Entry{p_item, static_cast<float>(p_priority), kNone};
    return id;
}

namespace {

bool InRange(int p_priority) {
    return p_priority >= 0 && p_priority <= CustomPriorityQueue::kMaxPriority;
}

}  // namespace

void CustomPriorityQueue::Enqueue(IGraphNode* p_item, int p_priority) {
    if (!InRange(p_priority)) {
        platform::Log::Error("CustomPriorityQueue: priority " + std::to_string(p_priority) +
                             " out of range, refused");
        return;
    }
    _Enqueue(NewEntry(p_item, p_priority));
}

void CustomPriorityQueue::_Enqueue(int p_entry) {
    Entry& entry = _entries[p_entry];
    const int priority = static_cast<int>(entry.Priority);
    count += 1;
    if (priority < minimum)
        minimum = priority;
    // Buckets are added up to the priority itself: 12 in an empty queue creates 13 of them, 0 to
    // 12.
    while (priority >= static_cast<int>(list.size()))
        list.push_back(kNone);
    entry.NextWithSamePriority = list[priority];
    list[priority] = p_entry;
}

IGraphNode* CustomPriorityQueue::Dequeue() {
    while (minimum < static_cast<int>(list.size())) {
        const int head = list[minimum];
        if (head != kNone) {
            count -= 1;
            list[minimum] = _entries[head].NextWithSamePriority;
            // The slot is only marked free; its Item stays readable until NewEntry reuses it.
            _free.push_back(head);
            return _entries[head].Item;
        }
        minimum += 1;
    }
    // Nothing left: the count stays where it is rather than going below zero.
    return nullptr;
}

void CustomPriorityQueue::Clear() {
    list.clear();
    count = 0;
    minimum = INT_MAX;
    _entries.clear();
    _free.clear();
}

// The caller must update the item first, since the new priority is read from it, and pass the
// priority under which the entry was queued.
void CustomPriorityQueue::Change(IGraphNode* p_item, int p_oldPriority) {
    if (!p_item || p_oldPriority < 0 || p_oldPriority >= static_cast<int>(list.size())) {
        platform::Log::Error("CustomPriorityQueue.Change: no bucket " +
                             std::to_string(p_oldPriority));
        return;
    }
    const int priority = p_item->SearchPriority();
    if (!InRange(priority)) {
        platform::Log::Error("CustomPriorityQueue.Change: priority " + std::to_string(priority) +
                             " out of range, refused");
        return;
    }
    int moved = list[p_oldPriority];
    if (moved != kNone && _entries[moved].Item == p_item) {
        list[p_oldPriority] = _entries[moved].NextWithSamePriority;
    } else {
        int previous = moved;
        moved = previous == kNone ? kNone : _entries[previous].NextWithSamePriority;
        while (moved != kNone && _entries[moved].Item != p_item) {
            previous = moved;
            moved = _entries[moved].NextWithSamePriority;
        }
        // Also covers an empty bucket, where previous is kNone and must not be used as a position
        // below.
        if (moved == kNone) {
            platform::Log::Error("CustomPriorityQueue.Change: item not in bucket " +
                                 std::to_string(p_oldPriority));
            return;
        }
        _entries[previous].NextWithSamePriority = _entries[moved].NextWithSamePriority;
    }
    // The entry is already out of its old chain here, because _Enqueue overwrites its link and
    // takes the bucket from this field.
    _entries[moved].Priority = static_cast<float>(priority);
    _Enqueue(moved);
    // Cancels the increment in _Enqueue, as a move adds no entry.
    count -= 1;
}

}  // namespace game
