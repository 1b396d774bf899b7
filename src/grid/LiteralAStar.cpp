/*
 * Runs A* in two steps: BuildGraph turns cells and a passability rule into a complete edge map,
 * and FindPath searches that map. The search takes nodes from ListHeap by cost so far plus
 * estimate, then follows the predecessors back from the destination. No state outlives a call, but
 * the map holds plain pointers, so the cells must outlive it.
 */
#include "grid/LiteralAStar.h"

#include <cstddef>

namespace game::literal {
namespace {

// A neighbour already present keeps its place and only gets the new cost, so the visiting order
// stays that of first insertion.
void SetEdge(NeighbourMap& p_map, IGraphNode* p_to, int p_cost) {
    for (auto& [node, cost] : p_map) {
        if (node == p_to) {
            cost = p_cost;
            return;
        }
    }
    p_map.emplace_back(p_to, p_cost);
}

bool IsOrthogonal(Direction p_direction) {
    return p_direction == Direction::E || p_direction == Direction::N ||
           p_direction == Direction::W || p_direction == Direction::S;
}

// Binary min-heap in a vector: the children of index i sit at 2i + 1 and 2i + 2, so index 1 has 3
// and 4. Entries of equal priority are not swapped, and their order follows from the heap's shape,
// not from their age.
class ListHeap {
public:
    int Count() const { return static_cast<int>(_list.size()); }
    void Enqueue(IGraphNode* p_item, int p_priority) {
        _list.push_back({p_item, static_cast<float>(p_priority)});
        std::ptrdiff_t c = Count() - 1;
        while (c > 0) {
            const std::ptrdiff_t p = (c - 1) / 2;
            if (Compare(_list[c], _list[p]) >= 0)
                break;
            std::swap(_list[c], _list[p]);
            c = p;
        }
    }
    // Needs at least one entry. The last entry moves to the root and sinks below its smaller
    // child, the left one on a tie.
    IGraphNode* Dequeue() {
        const Entry front = _list[0];
        _list[0] = _list[Count() - 1];
        _list.pop_back();
        const std::ptrdiff_t last = Count() - 1;
        std::ptrdiff_t p = 0;
        while (true) {
            std::ptrdiff_t c = p * 2 + 1;
            if (c > last)
                break;
            const std::ptrdiff_t right = c + 1;
            if (right <= last && Compare(_list[right], _list[c]) < 0)
                c = right;
            if (Compare(_list[p], _list[c]) <= 0)
                break;
            std::swap(_list[p], _list[c]);
            p = c;
        }
        return front.item;
    }

private:
    struct Entry {
        IGraphNode* item;
        float priority;
    };
    static int Compare(const Entry& p_a, const Entry& p_b) {
        return p_a.priority < p_b.priority ? -1 : (p_a.priority > p_b.priority ? 1 : 0);
    }
    std::vector<Entry> _list;
};

std::vector<IGraphNode*> GetNeigbours(const EdgeMap& p_edges, IGraphNode* p_node) {
    std::vector<IGraphNode*> out;
    auto it = p_edges.find(p_node);
    if (it != p_edges.end()) {
        for (const auto& [neighbour, cost] : it->second)
            out.push_back(neighbour);
    }
    return out;
}

// The node must have an entry, since at() throws otherwise; FindPath only asks about neighbours it
// has just read from that entry.
int EdgeCost(const EdgeMap& p_edges, IGraphNode* p_from, IGraphNode* p_to) {
    for (const auto& [neighbour, cost] : p_edges.at(p_from)) {
        if (neighbour == p_to)
            return cost;
    }
    return 0;
}

}  // namespace

EdgeMap BuildGraph(const std::vector<Cell*>& p_cells, const Cell* p_ownCell,
                   const CellRule& p_traversable) {
    EdgeMap edges;
    for (Cell* cell : p_cells) {
        // The own cell gets outgoing edges even when it fails the rule, but edges into it still
        // need the rule to pass.
        if (!cell || (!p_traversable(*cell) && cell != p_ownCell))
            continue;
        NeighbourMap& neighbours = edges[cell];
        neighbours.clear();
        for (int d = 0; d < kDirectionCount; ++d) {
            const auto direction = static_cast<Direction>(d);
            if (!IsOrthogonal(direction))
                continue;
            Cell* neighbour = cell->GetNeighbor(direction);
            if (neighbour && p_traversable(*neighbour))
                SetEdge(neighbours, neighbour, neighbour->MovementCost);
        }
    }
    return edges;
}

std::vector<IGraphNode*> FindPath(const EdgeMap& p_edges, IGraphNode* p_origin,
                                  IGraphNode* p_destination) {
    ListHeap frontier;
    frontier.Enqueue(p_origin, 0);
    std::map<IGraphNode*, IGraphNode*> cameFrom;
    std::map<IGraphNode*, int> costSoFar;
    cameFrom[p_origin] = nullptr;
    costSoFar[p_origin] = 0;
    while (frontier.Count() > 0) {
        IGraphNode* current = frontier.Dequeue();
        // The search ends when the destination is taken out, not when it is first reached, because
        // a cheaper way may turn up until then.
        if (current == p_destination)
            break;
        for (IGraphNode* next : GetNeigbours(p_edges, current)) {
            const int newCost = costSoFar[current] + EdgeCost(p_edges, current, next);
            if (costSoFar.count(next) && newCost >= costSoFar[next])
                continue;
            costSoFar[next] = newCost;
            cameFrom[next] = current;
            // A node reached again more cheaply is queued a second time; its older entry stays and
            // later finds nothing to improve. With cost 2 so far, a step of 1 and an estimate of
            // 3, the priority is 6.
            frontier.Enqueue(next, newCost + p_destination->GetDistance(next));
        }
    }
    std::vector<IGraphNode*> path;
    if (p_origin == p_destination || !cameFrom.count(p_destination))
        return path;
    IGraphNode* node = p_destination;
    while (true) {
        path.push_back(node);
        if (cameFrom[node] == p_origin || !cameFrom[node])
            break;
        node = cameFrom[node];
    }
    return path;
}

}  // namespace game::literal
