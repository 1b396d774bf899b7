#pragma once
// A* over a movement graph, the search every unit's path request goes through. The queue may
// hold a node several times (no closed set, no decrease-key) and a later route of equal cost
// never replaces the predecessor found first; with the heap's tie order this fixes which of
// several shortest paths comes out.
//
// Scratch arrays indexed by cell position are kept between calls and stamped per search instead
// of cleared, so a search does not allocate. They belong to the calling thread, not to the
// instance: one instance may serve searches on any number of threads at once, and a search
// started from inside a unit's rule (while another runs on the same thread) gets scratch of its
// own. Each cell's passability, step cost and estimate are read once per search, and neighbour
// positions come from the grid's flat copy of its links. A graph made from a flat passability
// array is searched without asking any rule.
#include <cstdint>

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

    // How many scratch sets the calling thread holds: one per level of searches nested inside
    // rules that ran at once on it so far.
    static int ThreadScratchCount();
};

}  // namespace game
