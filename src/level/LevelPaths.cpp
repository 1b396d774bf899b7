#include "level/LevelPaths.h"

#include <algorithm>

#include "grid/CellGrid.h"
#include "grid/LiteralAStar.h"
#include "grid/MovementGraph.h"
#include "grid/Square.h"
#include "level/Level.h"
#include "platform/Engine.h"
#include "units/Character.h"
#include "units/ITargetable.h"

namespace game {

void LevelPaths::Awake() {
    Level* level = GetComponent<Level>();
    if (!level)
        return;
    // Heard before any walker that joins the level later, so no one reads a stale answer in
    // the middle of a raise.
    level->OnInvalidatePath.Add(this, &LevelPaths::OnLayoutChanged);
    level->OnTargetableSpawned.Add(*this, [this](ITargetable&) { OnLayoutChanged(); });
    level->OnTargetableKilled.Add(*this, [this](ITargetable&) { OnLayoutChanged(); });
}

void LevelPaths::SetGrid(CellGrid* p_grid) {
    _grid = p_grid;
    OnLayoutChanged();
}

void LevelPaths::SetRule(CellRule p_rule) {
    _rule = std::move(p_rule);
    OnLayoutChanged();
}

void LevelPaths::ClearCaches() {
    ++_cacheStamp;
    _paths.clear();
}

bool LevelPaths::IsCrossableLive(const Cell& p_cell) const {
    return _rule.Crossable ? _rule.Crossable(p_cell)
                           : Character::IsTraversableTowards(p_cell, nullptr);
}

bool LevelPaths::IsEnterableLive(const Cell& p_cell) const {
    return _rule.Enterable ? _rule.Enterable(p_cell)
                           : Character::IsTraversableTowards(p_cell, &p_cell);
}

// Layout -------------------------------------------------------------------------------------

void LevelPaths::ReadLayout(Layout& p_out) const {
    p_out.cells.clear();
    p_out.neighbours.clear();
    p_out.crossable.clear();
    p_out.enterable.clear();
    p_out.unitSteps = true;
    const CellGrid* grid = _grid.Get();
    if (!grid)
        return;
    const std::vector<Cell*>& cells = grid->Cells();
    p_out.cells.assign(cells.begin(), cells.end());
    p_out.neighbours = grid->OrthogonalNeighbours();
    p_out.crossable.resize(cells.size());
    p_out.enterable.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = *cells[i];
        p_out.crossable[i] = IsCrossableLive(cell);
        p_out.enterable[i] = IsEnterableLive(cell);
        p_out.unitSteps = p_out.unitSteps && cell.MovementCost == 1 &&
                          dynamic_cast<const Square*>(&cell) != nullptr;
    }
}

void LevelPaths::EnsureLayout() {
    const std::int32_t frame = GetEngine().GetTime().frameCount;
    if (!_layoutDirty && frame == _checkedFrame)
        return;
    ReadLayout(_scratch);
    if (!(_scratch == _layout)) {
        std::swap(_layout, _scratch);
        ++_version;
        ClearCaches();
        _fromTarget.resize(_layout.cells.size());
    }
    _layoutDirty = false;
    _checkedFrame = frame;
}

bool LevelPaths::LengthsByBreadthFirst() {
    EnsureLayout();
    return _layout.unitSteps;
}

int LevelPaths::PositionOf(const Cell& p_cell) const {
    const int at = p_cell.GridPosition();
    return at >= 0 && at < static_cast<int>(_layout.cells.size()) && _layout.cells[at] == &p_cell
               ? at
               : -1;
}

// Searches -----------------------------------------------------------------------------------

// Why one breadth-first search from the target answers every origin exactly. The A* request
// from O to D sees a graph whose nodes are O (always, even when O fails the rule) and every
// cell the rule lets through; an edge leads to each orthogonal neighbour the rule lets through,
// and with D as the path target the rule lets D through exactly when D passes the base rule
// (neither taken nor an obstacle). Every step costs 1 and the estimate, half the Manhattan
// distance rounded down, never overestimates, so A* returns a shortest path: its length is the
// breadth-first distance from O to D in that graph. Walked backwards from D, a shortest path's
// inner cells are crossable cells and its first cell is O, whatever O is. So the search from D
// expands D and crossable cells only, and records every neighbour it meets, impassable ones
// included, because any of them may be an origin. D failing the base rule has no edge into
// it: nothing reaches it. O == D is the empty path, 0, handled by the callers; they also
// check that the costs are 1 and the cells squares before they ask.
const LevelPaths::FromTarget& LevelPaths::BreadthFirstTo(int p_destination) {
    FromTarget& to = _fromTarget[p_destination];
    if (to.stamp == _cacheStamp)
        return to;
    to.stamp = _cacheStamp;
    const std::size_t count = _layout.cells.size();
    to.distance.assign(count, -1);
    to.next.assign(count, -1);
    to.distance[p_destination] = 0;
    if (!_layout.enterable[p_destination])
        return to;
    _queue.clear();
    _queue.push_back(p_destination);
    for (std::size_t head = 0; head < _queue.size(); ++head) {
        const int cell = _queue[head];
        const int distance = to.distance[cell] + 1;
        for (const int neighbour : _layout.neighbours[cell]) {
            if (neighbour < 0 || to.distance[neighbour] >= 0)
                continue;
            to.distance[neighbour] = distance;
            to.next[neighbour] = cell;
            if (_layout.crossable[neighbour])
                _queue.push_back(neighbour);
        }
    }
    return to;
}

const Path& LevelPaths::AStarPath(int p_origin, int p_destination) {
    const std::int64_t key =
        static_cast<std::int64_t>(p_origin) * static_cast<std::int64_t>(_layout.cells.size()) +
        p_destination;
    auto [it, added] = _paths.try_emplace(key);
    if (!added)
        return it->second;
    const CellGrid* grid = _grid.Get();
    if (!grid)
        return it->second;
    // The request's own graph, read from the flat layout: the same A*, the same tie-breaking.
    const MovementGraph graph(grid->Cells(), _layout.cells[p_origin], _layout.crossable,
                              _layout.cells[p_destination], _layout.enterable[p_destination] != 0);
    _search.FindPath(graph, _layout.cells[p_origin], _layout.cells[p_destination], it->second);
    return it->second;
}

Path LevelPaths::BreadthFirstPath(int p_origin, int p_destination) {
    const FromTarget& to = BreadthFirstTo(p_destination);
    Path path;
    if (to.distance[p_origin] <= 0)
        return path;
    for (int cell = to.next[p_origin]; cell >= 0; cell = to.next[cell])
        path.emplace_back(_layout.cells[cell]);
    std::reverse(path.begin(), path.end());
    return path;
}

Path LevelPaths::LiteralPath(Cell& p_origin, Cell& p_destination) const {
    const CellGrid* grid = _grid.Get();
    if (!grid)
        return {};
    const literal::EdgeMap edges =
        literal::BuildGraph(grid->Cells(), &p_origin, [&](const Cell& p_cell) {
            return &p_cell == &p_destination ? IsEnterableLive(p_cell) : IsCrossableLive(p_cell);
        });
    Path path;
    for (IGraphNode* node : literal::FindPath(edges, &p_origin, &p_destination))
        path.emplace_back(dynamic_cast<Cell*>(node));
    return path;
}

// Answers ------------------------------------------------------------------------------------

int LevelPaths::PathLength(Cell& p_origin, Cell& p_destination) {
    if (Mode == SearchMode::Literal)
        return static_cast<int>(LiteralPath(p_origin, p_destination).size());
    EnsureLayout();
    const int origin = PositionOf(p_origin);
    const int destination = PositionOf(p_destination);
    if (origin < 0 || destination < 0 || origin == destination)
        return 0;
    if (!_layout.unitSteps)
        return static_cast<int>(AStarPath(origin, destination).size());
    return std::max(0, BreadthFirstTo(destination).distance[origin]);
}

Path LevelPaths::FindPath(Cell& p_origin, Cell& p_destination) {
    Path path = Answer(p_origin, p_destination);
    if (OnPathHandedOut)
        OnPathHandedOut(p_origin, path);
    return path;
}

Path LevelPaths::Answer(Cell& p_origin, Cell& p_destination) {
    if (Mode == SearchMode::Literal)
        return LiteralPath(p_origin, p_destination);
    EnsureLayout();
    const int origin = PositionOf(p_origin);
    const int destination = PositionOf(p_destination);
    if (origin < 0 || destination < 0 || origin == destination)
        return {};
    if (Mode == SearchMode::WrongBreadthFirstWalk && _layout.unitSteps)
        return BreadthFirstPath(origin, destination);
    return AStarPath(origin, destination);
}

int LevelPaths::ChooseLongest(std::span<const int> p_lengths) const {
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(p_lengths.size()); ++i) {
        const bool later =
            Mode == SearchMode::WrongLaterTie && chosen >= 0 && p_lengths[i] == p_lengths[chosen];
        if (chosen < 0 || p_lengths[i] > p_lengths[chosen] || later)
            chosen = i;
    }
    return chosen;
}

}  // namespace game
