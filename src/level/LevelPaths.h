#pragma once
// The level's path answers for its walkers: how long the path from a cell to a target cell is,
// and the path itself, exactly as a character's own A* request would give them, for every
// zombie at once. A layout change makes every zombie re-target, which is a path search per
// candidate each; here the lengths come from one breadth-first search per target cell and the
// walks' A* paths are shared between zombies that stand on the same cell.
//
// Answers hold for one layout: the cells' passability as flat arrays, checked again after every
// OnInvalidatePath (and spawn and kill) of the level and once in every frame that asks, so that
// a change nobody announced is noticed too. A layout that differs bumps LayoutVersion and drops
// every cached answer.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "grid/AStarPathfinding.h"
#include "grid/IPathfinding.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

class Cell;
class CellGrid;

class LevelPaths : public platform::Component {
public:
    // Fast: the default. Literal: every answer from the plain A* (LiteralAStar), nothing kept.
    // The two wrong ones exist so that comparisons can show they see a difference: walks take
    // the breadth-first tree's path, ties between candidates go to the later one.
    enum class SearchMode { Fast, Literal, WrongBreadthFirstWalk, WrongLaterTie };

    // How walkers see a cell: Crossable on the way to another cell, Enterable as the target of
    // the request. The default is the characters' rule (Character::IsTraversableTowards).
    struct CellRule {
        std::function<bool(const Cell&)> Crossable;
        std::function<bool(const Cell&)> Enterable;
    };

    SearchMode Mode = SearchMode::Fast;
    // Called with every path FindPath hands out, and the cell it starts from; for tools that
    // compare walks.
    std::function<void(const Cell& p_origin, const Path& p_path)> OnPathHandedOut;

    // Follows the level's layout events when it shares the level's object.
    void Awake() override;

    void SetGrid(CellGrid* p_grid);
    CellGrid* Grid() const { return _grid.Get(); }
    // Replaces the rule every walker asking here follows; the layout is read again.
    void SetRule(CellRule p_rule);

    // The number of cells of the path from p_origin to p_destination (the destination passable
    // for this request), as the A* request gives it; 0 when there is none or they are one cell.
    int PathLength(Cell& p_origin, Cell& p_destination);
    // That path itself, destination first and origin excluded: a copy, since a walk consumes it.
    Path FindPath(Cell& p_origin, Cell& p_destination);
    // Of the accepted candidates' path lengths, in candidate order, the one to go for: the
    // longest, the earlier of equal ones; -1 for none.
    int ChooseLongest(std::span<const int> p_lengths) const;

    // The layout may have changed: read it again before the next answer.
    void OnLayoutChanged() { _layoutDirty = true; }
    // Forgets every cached answer (the layout stays).
    void ClearCaches();
    // Bumped each time the layout read differs from the one before.
    std::uint64_t LayoutVersion() const { return _version; }
    // False when lengths cannot come from breadth-first searches on this layout (a step that
    // does not cost 1, a cell that is not a square): they come from A* paths then.
    bool LengthsByBreadthFirst();

private:
    // Everything the answers depend on. Compared whole, so an announced change that changed
    // nothing keeps the cache.
    struct Layout {
        std::vector<Cell*> cells;
        std::vector<std::array<int, 4>> neighbours;  // E, N, W, S positions, -1 for none
        std::vector<std::uint8_t> crossable;
        std::vector<std::uint8_t> enterable;
        bool unitSteps = true;  // every MovementCost is 1 and every cell a square
        bool operator==(const Layout&) const = default;
    };
    // Distances to one target cell, and where each cell's breadth-first step leads.
    struct FromTarget {
        std::uint64_t stamp = 0;
        std::vector<int> distance;  // cells of the path; -1 when unreachable
        std::vector<int> next;      // the neighbour one step closer, -1 at the target
    };

    void EnsureLayout();
    void ReadLayout(Layout& p_out) const;
    // p_cell's position in the layout, or -1 when it is not a cell of the grid.
    int PositionOf(const Cell& p_cell) const;
    const FromTarget& BreadthFirstTo(int p_destination);
    const Path& AStarPath(int p_origin, int p_destination);
    Path BreadthFirstPath(int p_origin, int p_destination);
    Path Answer(Cell& p_origin, Cell& p_destination);
    Path LiteralPath(Cell& p_origin, Cell& p_destination) const;
    bool IsCrossableLive(const Cell& p_cell) const;
    bool IsEnterableLive(const Cell& p_cell) const;

    platform::Handle<CellGrid> _grid;
    CellRule _rule;
    Layout _layout;
    Layout _scratch;
    bool _layoutDirty = true;
    std::int32_t _checkedFrame = -1;
    std::uint64_t _version = 0;
    std::uint64_t _cacheStamp = 1;
    std::vector<FromTarget> _fromTarget;            // by destination position
    std::unordered_map<std::int64_t, Path> _paths;  // by origin * cells + destination
    std::vector<int> _queue;
    AStarPathfinding _search;
};

}  // namespace game
