#pragma once
// A* over a movement graph, the search every unit's path request goes through. The queue may
// hold a node several times (no closed set, no decrease-key) and a later route of equal cost
// never replaces the predecessor found first; with the heap's tie order this fixes which of
// several shortest paths comes out.
//
// Scratch arrays indexed by cell position are kept between calls and stamped per search instead
// of cleared, so a search does not allocate. Each cell's passability, step cost and estimate
// are read once per search, and neighbour positions come from the grid's flat copy of its links.
#include <array>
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
    // What one search knows of a cell; valid when seen == the search's stamp.
    struct NodeState {
        std::uint32_t seen = 0;
        int cost = 0;      // best cost so far; kUnreached until a route is found
        int from = -1;     // predecessor on that route
        int step = 0;      // cost of stepping onto this cell; kImpassable when the unit may not
        int estimate = 0;  // Heuristic(destination, this cell)
    };
    static constexpr int kUnreached = 0x7fffffff;
    static constexpr int kImpassable = -1;
    static constexpr std::uint32_t kMaxStamp = 0xfffffff0u;

    void BeginSearch(int p_nodeCount);
    template <class Neighbours>
    void Search(const MovementGraph& p_edges, int p_origin, int p_destination,
                Neighbours&& p_neighbours);

    std::vector<NodeState> _state;
    std::uint32_t _stamp = 0;
    BasicHeapPriorityQueue<int> _heap;
};

}  // namespace game
