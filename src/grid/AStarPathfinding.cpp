#include "grid/AStarPathfinding.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "grid/CellGrid.h"
#include "grid/HeapPriorityQueue.h"
#include "grid/Square.h"

namespace game {

namespace {

// What one search knows of a cell; valid when seen == the search's stamp. Sixteen bytes, so a
// cell's state never straddles two cache lines.
struct NodeState {
    std::uint32_t seen = 0;
    int cost = 0;      // best cost so far; kUnreached until a route is found, kBlocked for a
                       // cell the unit may not enter
    int step = 0;      // cost of stepping onto this cell; 0 when the unit may not
    int estimate = 0;  // Heuristic(destination, this cell)
};
static_assert(sizeof(NodeState) == 16);

constexpr int kUnreached = 0x7fffffff;
constexpr std::uint32_t kMaxStamp = 0xfffffff0u;

// The arrays one search runs on. Predecessors sit apart from the state read on every edge:
// they are written when a route improves and read only to rebuild the path.
struct Scratch {
    std::vector<NodeState> state;
    std::vector<int> from;
    std::uint32_t stamp = 0;
    BasicHeapPriorityQueue<int> heap;

    void Begin(int p_nodeCount) {
        if (static_cast<int>(state.size()) < p_nodeCount) {
            state.resize(p_nodeCount);
            from.resize(p_nodeCount);
        }
        if (stamp >= kMaxStamp) {
            std::fill(state.begin(), state.end(), NodeState{});
            stamp = 0;
        }
        ++stamp;
        heap.Clear();
    }
};

// Each thread's scratch sets, one per search running at once on it: a rule may start a search
// while the search that asked it waits.
struct ThreadScratch {
    std::vector<std::unique_ptr<Scratch>> sets;
    int depth = 0;
};
thread_local ThreadScratch t_scratch;

class ScratchLease {
public:
    ScratchLease() {
        ThreadScratch& mine = t_scratch;
        if (mine.depth == static_cast<int>(mine.sets.size()))
            mine.sets.push_back(std::make_unique<Scratch>());
        _scratch = mine.sets[mine.depth++].get();
    }
    ~ScratchLease() { --t_scratch.depth; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch& operator*() const { return *_scratch; }

private:
    Scratch* _scratch;
};

// What a search needs of one cell: whether the unit may enter it, the cost of stepping onto it
// and its estimate. Read from the cells and the unit's rule.
template <class Passable>
struct CellFacts {
    Cell* const* cells;
    const Cell& destination;
    bool squareDestination;
    glm::vec2 destinationOffset;
    Passable& passable;

    // Cells live apart in memory: fetch the fields a rule and the search usually read (the
    // cell's flags and cost, its subclass's first fields) before asking.
    void Prefetch(int p_node) const {
        const char* flags = reinterpret_cast<const char*>(&cells[p_node]->IsTaken);
        __builtin_prefetch(flags);
        __builtin_prefetch(flags + 64);
    }
    bool Read(int p_node, int& p_step, int& p_estimate) const {
        if (!passable(p_node))
            return false;
        const Cell& cell = *cells[p_node];
        p_step = MovementGraph::EdgeCost(cell);
        p_estimate = squareDestination ? SquareDistance(destinationOffset, cell.OffsetCoord())
                                       : AStarPathfinding::Heuristic(destination, cell);
        return true;
    }
};

// The same from a flat passability array and the grid's flat copy of the cells, toward a
// square destination: cheap enough to read whether or not the search needs it.
struct FlatFacts {
    const MovementGraph& edges;
    const CellGrid::SearchCell* searchCells;
    glm::vec2 destinationOffset;

    void Prefetch(int) const {}
    bool Read(int p_node, int& p_step, int& p_estimate) const {
        const CellGrid::SearchCell& flat = searchCells[p_node];
        p_step = MovementGraph::EdgeCost(flat.cost);
        p_estimate = SquareDistance(destinationOffset, flat.offset);
        return edges.IsTraversableAt(p_node);
    }
};

// A cell the unit may not enter never improves: any route's cost is above its own.
constexpr int kBlocked = -0x7fffffff - 1;

// The search loop over positions in the graph's list; p_neighbours(node) gives a position's E,
// N, W, S neighbours (-1 for none). With kCheapFacts a cell's facts are read on every visit and
// kept on the first, with no branch on whether it was seen before.
template <bool kCheapFacts, class Facts, class Neighbours>
void Search(Scratch& p_scratch, bool p_originIsOwnCell, int p_origin, int p_destination,
            const Facts& p_facts, Neighbours&& p_neighbours) {
    NodeState* state = p_scratch.state.data();
    int* from = p_scratch.from.data();
    BasicHeapPriorityQueue<int>& heap = p_scratch.heap;
    const std::uint32_t stamp = p_scratch.stamp;

    // Asks about a cell once per search; the answers depend on state no search changes.
    auto see = [&](int p_node) -> NodeState& {
        NodeState& ns = state[p_node];
        if constexpr (kCheapFacts) {
            int step = 0;
            int estimate = 0;
            const bool passable = p_facts.Read(p_node, step, estimate);
            const bool fresh = ns.seen != stamp;
            ns.cost = fresh ? (passable ? kUnreached : kBlocked) : ns.cost;
            ns.step = fresh ? (passable ? step : 0) : ns.step;
            ns.estimate = fresh ? estimate : ns.estimate;
            ns.seen = stamp;
        } else if (ns.seen != stamp) {
            int step = 0;
            int estimate = 0;
            const bool passable = p_facts.Read(p_node, step, estimate);
            ns.seen = stamp;
            ns.cost = passable ? kUnreached : kBlocked;
            ns.step = passable ? step : 0;
            ns.estimate = estimate;
        }
        return ns;
    };

    // Every node but the origin is reached through an edge, so it is passable and has an entry.
    NodeState& start = see(p_origin);
    const bool originHasEntry = p_originIsOwnCell || start.cost != kBlocked;
    start.cost = 0;
    from[p_origin] = -1;
    heap.Enqueue(p_origin, 0);
    while (heap.Count() > 0) {
        const int current = heap.Dequeue();
        if (current == p_destination)
            break;
        if (current == p_origin && !originHasEntry)
            continue;
        const int currentCost = state[current].cost;
        const std::array<int, 4> neighbours = p_neighbours(current);
        if constexpr (!kCheapFacts) {
            for (const int next : neighbours) {
                if (next >= 0 && state[next].seen != stamp)
                    p_facts.Prefetch(next);
            }
        }
        for (const int next : neighbours) {
            if (next < 0)
                continue;
            NodeState& ns = see(next);
            // An unreached cell has the largest cost, so any route improves on it; a blocked
            // one the smallest, so none does.
            const int newCost = currentCost + ns.step;
            if (newCost >= ns.cost)
                continue;
            ns.cost = newCost;
            from[next] = current;
            heap.Enqueue(next, newCost + ns.estimate);
        }
    }
}

// Picks the neighbour source: the grid's flat links when the graph spans its own list, else
// each cell's links.
template <bool kCheapFacts, class Facts>
void SearchOver(Scratch& p_scratch, const MovementGraph& p_edges, int p_origin, int p_destination,
                const Facts& p_facts) {
    Cell* const* cells = p_edges.Nodes().data();
    const bool originIsOwnCell = cells[p_origin] == p_edges.OwnCell();
    if (const CellGrid* grid = p_edges.Grid()) {
        const std::array<int, 4>* links = grid->OrthogonalNeighbours().data();
        Search<kCheapFacts>(p_scratch, originIsOwnCell, p_origin, p_destination, p_facts,
                            [links](int p_node) { return links[p_node]; });
        return;
    }
    Search<kCheapFacts>(
        p_scratch, originIsOwnCell, p_origin, p_destination, p_facts, [&](int p_node) {
            std::array<int, 4> out;
            for (int k = 0; k < 4; ++k) {
                out[k] =
                    p_edges.IdOf(cells[p_node]->GetNeighbor(MovementGraph::kEdgeDirections[k]));
            }
            return out;
        });
}

// Picks the facts: all from flat arrays when the graph has them and the destination is a
// square, else from the cells and the graph's rule.
void SearchGraph(Scratch& p_scratch, const MovementGraph& p_edges, int p_origin,
                 int p_destination) {
    Cell* const* cells = p_edges.Nodes().data();
    const Cell& destination = *cells[p_destination];
    // Square distances are final, so for a square destination the estimate is computed from
    // the offset coordinates without the virtual calls.
    const bool squareDestination = dynamic_cast<const Square*>(&destination) != nullptr;
    const glm::vec2 destinationOffset = destination.OffsetCoord();
    const CellGrid* grid = p_edges.Grid();
    if (grid && p_edges.IsFlat() && squareDestination) {
        const FlatFacts facts{p_edges, grid->SearchCells().data(), destinationOffset};
        SearchOver<true>(p_scratch, p_edges, p_origin, p_destination, facts);
        return;
    }
    if (p_edges.IsFlat()) {
        auto passable = [&p_edges](int p_node) { return p_edges.IsTraversableAt(p_node); };
        const CellFacts<decltype(passable)> facts{cells, destination, squareDestination,
                                                  destinationOffset, passable};
        SearchOver<false>(p_scratch, p_edges, p_origin, p_destination, facts);
        return;
    }
    auto passable = [&p_edges, cells](int p_node) { return p_edges.IsTraversable(*cells[p_node]); };
    const CellFacts<decltype(passable)> facts{cells, destination, squareDestination,
                                              destinationOffset, passable};
    SearchOver<false>(p_scratch, p_edges, p_origin, p_destination, facts);
}

}  // namespace

Path AStarPathfinding::FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                                const Cell* p_destinationNode) {
    Path path;
    FindPath(p_edges, p_originNode, p_destinationNode, path);
    return path;
}

void AStarPathfinding::FindPath(const MovementGraph& p_edges, const Cell* p_originNode,
                                const Cell* p_destinationNode, Path& p_path) {
    p_path.clear();
    const int origin = p_edges.IdOf(p_originNode);
    const int destination = p_edges.IdOf(p_destinationNode);
    // Edges only lead to cells of the graph, so a destination outside it is never reached.
    if (origin < 0 || destination < 0 || origin == destination)
        return;
    const ScratchLease lease;
    Scratch& scratch = *lease;
    scratch.Begin(p_edges.NodeCount());
    SearchGraph(scratch, p_edges, origin, destination);

    const NodeState& reached = scratch.state[destination];
    if (reached.seen != scratch.stamp || reached.cost == kUnreached || reached.cost == kBlocked)
        return;
    Cell* const* cells = p_edges.Nodes().data();
    for (int node = destination;;) {
        p_path.emplace_back(cells[node]);
        const int from = scratch.from[node];
        if (from == origin || from < 0)
            break;
        node = from;
    }
}

int AStarPathfinding::ThreadScratchCount() {
    return static_cast<int>(t_scratch.sets.size());
}

}  // namespace game
