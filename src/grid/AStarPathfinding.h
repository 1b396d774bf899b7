#pragma once
// A* over a movement graph, the search every unit's path request goes through. The queue may
// hold a node several times (no closed set, no decrease-key) and a later route of equal cost
// never replaces the predecessor found first; with the heap's tie order this fixes which of
// several shortest paths comes out. Scratch arrays indexed by cell position are kept between
// calls (and stamped per search instead of cleared), so a search does not allocate.
#include <cstdint>
#include <vector>

#include "grid/HeapPriorityQueue.h"
#include "grid/IPathfinding.h"

namespace game {

class AStarPathfinding : public IPathfinding {
public:
    Path FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                  const Cell* p_destinationNode) override;
    // The same, into a caller's list (cleared first) to reuse its storage.
    void FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                  const Cell* p_destinationNode, Path& p_path);

    // Heuristic(a, b) = a.GetDistance(b); the searches call it destination first.
    static int Heuristic(const Cell& p_a, const Cell& p_b) { return p_a.GetDistance(&p_b); }

private:
    struct NodeState {
        std::uint32_t reached = 0;   // == _stamp: cost and from are this search's
        std::uint32_t passable = 0;  // 2 * _stamp: no, 2 * _stamp + 1: yes, else not yet asked
        int cost = 0;
        int from = -1;
    };
    static constexpr std::uint32_t kMaxStamp = 0x7ffffffe;

    void BeginSearch(int p_nodeCount);
    bool Passable(const MovementGraph& p_edges, NodeState& p_state, const Cell& p_cell);

    std::vector<NodeState> _state;
    std::uint32_t _stamp = 0;
    BasicHeapPriorityQueue<int> _heap;
};

}  // namespace game
