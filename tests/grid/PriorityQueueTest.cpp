/*
 * Pins down the order in which two priority queues hand back graph nodes, ties included. The tests
 * enqueue named nodes, drain the queue into a string of names and compare that with the expected
 * one. Both queues serve the lowest priority first; among equals the bucket queue returns the
 * latest arrival, while the heap's order follows from how its entries are sifted. For the bucket
 * queue, clearing, moving an entry and refusing bad priorities are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/CustomPriorityQueue.h"
#include "grid/HeapPriorityQueue.h"
#include "platform/Log.h"

namespace game {
namespace {

// A named node whose SearchPriority the bucket queue reads on Change.
class Node : public IGraphNode {
public:
    explicit Node(std::string p_name) : name(std::move(p_name)) {}
    int GetDistance(const IGraphNode*) const override { return 0; }
    int SearchPhase() const override { return 0; }
    void SearchPhase(int) override {}
    int Distance() const override { return distance; }
    void Distance(int p_value) override { distance = p_value; }
    IGraphNode* PathFrom() const override { return nullptr; }
    void PathFrom(IGraphNode*) override {}
    int SearchHeuristic() const override { return 0; }
    void SearchHeuristic(int) override {}
    // The priority is the distance alone, so a test chooses what Change will read by writing
    // distance.
    int SearchPriority() const override { return distance; }
    IGraphNode* GetNeighbor(Direction) const override { return nullptr; }
    Coordinates GetCoordinates() const override { return {}; }

    std::string name;
    int distance = 0;
};

// Owns the nodes that the queues point to, so the tests declare it before their queues and it
// outlives them.
struct Nodes {
    Node a{"A"}, b{"B"}, c{"C"}, d{"D"}, e{"E"};
    Node* operator[](char p_name) {
        Node* all[] = {&a, &b, &c, &d, &e};
        // Valid for 'A' to 'E': 'C' - 'A' is 2, which picks c.
        return all[p_name - 'A'];
    }
};

// Empties the queue as it reads it, so counts must be checked beforehand. The cast holds because
// the tests enqueue nothing but Node objects.
std::string Drain(IPriorityQueue& p_queue) {
    std::string out;
    while (p_queue.Count() > 0)
        out += static_cast<Node*>(p_queue.Dequeue())->name;
    return out;
}

struct OrderCase {
    std::vector<std::pair<char, int>> enqueued;
    std::string heapOrder;
    std::string bucketOrder;
};

TEST(PriorityQueueTest, EqualPrioritiesComeOutInEachQueuesOwnOrder) {
    // In the third row, once A leaves the heap its last entry D takes the root, and ties do not
    // push it down; C and then B follow, giving ADCB. The buckets just reverse the arrivals: DCBA.
    const OrderCase cases[] = {
        {{{'A', 2}, {'B', 2}, {'C', 1}}, "CAB", "CBA"},
        {{{'A', 3}, {'B', 1}, {'C', 2}, {'D', 1}, {'E', 0}}, "EDBCA", "EDBCA"},
        {{{'A', 0}, {'B', 0}, {'C', 0}, {'D', 0}}, "ADCB", "DCBA"},
        {{{'A', 2}, {'B', 2}, {'C', 1}, {'D', 5}}, "CBAD", "CBAD"},
        {{{'A', 4}, {'B', 4}, {'C', 4}, {'D', 4}, {'E', 4}}, "AEDCB", "EDCBA"},
    };
    for (const auto& c : cases) {
        Nodes nodes;
        HeapPriorityQueue heap;
        CustomPriorityQueue buckets;
        for (auto [name, priority] : c.enqueued) {
            // The distances stay 0 in this test, so the order comes from the priority argument.
            heap.Enqueue(nodes[name], priority);
            buckets.Enqueue(nodes[name], priority);
        }
        EXPECT_EQ(heap.Count(), static_cast<int>(c.enqueued.size()));
        EXPECT_EQ(Drain(heap), c.heapOrder);
        EXPECT_EQ(Drain(buckets), c.bucketOrder);
    }
}

TEST(PriorityQueueTest, HeapInterleavedWithDequeues) {
    Nodes n;
    HeapPriorityQueue heap;
    heap.Enqueue(n['A'], 1);
    heap.Enqueue(n['B'], 1);
    heap.Enqueue(n['C'], 1);
    EXPECT_EQ(static_cast<Node*>(heap.Dequeue())->name, "A");
    // With A gone the heap holds C, B. D joins at the end, then E with 0 climbs past B and C to
    // the root. Removing E brings up B, then D, then C.
    heap.Enqueue(n['D'], 1);
    heap.Enqueue(n['E'], 0);
    EXPECT_EQ(Drain(heap), "EBDC");
}

TEST(PriorityQueueTest, BucketQueueAfterClearIsEmpty) {
    Nodes n;
    CustomPriorityQueue queue;
    queue.Enqueue(n['A'], 3);
    queue.Enqueue(n['B'], 1);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    // An empty queue gives null, and the count stays at 0 instead of dropping to -1.
    EXPECT_EQ(queue.Dequeue(), nullptr);
    EXPECT_EQ(queue.Count(), 0);
    queue.Enqueue(n['C'], 7);  // usable again, from any priority
    queue.Enqueue(n['D'], 2);
    EXPECT_EQ(Drain(queue), "DC");
}

TEST(PriorityQueueTest, BucketQueueMinimumFallsAgainForLowerInsertions) {
    Nodes n;
    CustomPriorityQueue queue;
    queue.Enqueue(n['A'], 5);
    EXPECT_EQ(static_cast<Node*>(queue.Dequeue())->name, "A");
    // Priority 2 is below the 5 just served, so the queue must look from a lower bucket again or B
    // would be missed.
    queue.Enqueue(n['B'], 2);
    queue.Enqueue(n['C'], 6);
    EXPECT_EQ(Drain(queue), "BC");
}

struct ChangeCase {
    const char* what;
    char moved;
    int newPriority;
    std::string order;
};

TEST(PriorityQueueTest, ChangeMovesOneEntryAndLeavesTheRestInPlace) {
    // A, B, C in bucket 2 (chain C, B, A) and D in bucket 4.
    const ChangeCase cases[] = {
        {"head to an empty bucket", 'C', 1, "CBAD"},
        {"head to a later bucket", 'C', 3, "BACD"},
        {"middle to an empty bucket", 'B', 3, "CABD"},
        {"tail to an occupied bucket", 'A', 4, "CBAD"},
        {"middle to an occupied bucket", 'B', 4, "CABD"},
        {"middle to the front", 'B', 0, "BCAD"},
    };
    for (const auto& c : cases) {
        Nodes n;
        CustomPriorityQueue queue;
        for (char name : {'A', 'B', 'C'}) {
            n[name]->distance = 2;
            queue.Enqueue(n[name], 2);
        }
        n['D']->distance = 4;
        queue.Enqueue(n['D'], 4);
        // The new distance must be written before Change, which reads the target bucket from the
        // node; the 2 passed along names the bucket it leaves.
        n[c.moved]->distance = c.newPriority;
        queue.Change(n[c.moved], 2);
        EXPECT_EQ(queue.Count(), 4) << c.what;
        EXPECT_EQ(Drain(queue), c.order) << c.what;
    }
}

TEST(PriorityQueueTest, BadBucketRequestsAreRefusedWithALogLine) {
    Nodes n;
    CustomPriorityQueue queue;
    platform::LogCapture log;
    queue.Enqueue(n['A'], -1);
    queue.Enqueue(n['A'], 2147483647);  // would grow the buckets without bound
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(log.Count("out of range, refused"), 2);
    queue.Enqueue(n['B'], 1);
    queue.Enqueue(n['D'], 1);
    // C's distance of 0 is a valid target, so this refusal comes from its absence in bucket 1.
    queue.Change(n['C'], 1);  // not in that bucket
    queue.Change(n['B'], 9);  // no such bucket
    // A new priority the queue cannot hold: B stays where it was, behind D.
    n['B']->distance = -3;
    queue.Change(n['B'], 1);
    n['B']->distance = CustomPriorityQueue::kMaxPriority + 1;
    queue.Change(n['B'], 1);
    EXPECT_EQ(log.Count("CustomPriorityQueue.Change"), 4);
    EXPECT_EQ(queue.Count(), 2);
    // Had a refused Change taken B out and put it back, B would head the chain and the result
    // would be BD.
    EXPECT_EQ(Drain(queue), "DB");
}

}  // namespace
}  // namespace game
