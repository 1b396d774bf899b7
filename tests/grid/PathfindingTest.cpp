/*
 * Runs the five searches through their common interface over small grids drawn as text. A graph
 * joins the grid's cells, the unit's own cell and a rule, and a search turns it into a path. Paths
 * run from the destination back to the first step and leave out the origin, so their size is the
 * number of steps and an empty one means no way. The tests fix which results must be identical,
 * which only equally long, and what has to hold after links or marks change.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "grid/AStarPathfinding.h"
#include "grid/BreadthFirstSearch.h"
#include "grid/CustomPathfinding.h"
#include "grid/DijkstraPathfinding.h"
#include "grid/GreedyBestFirstSearch.h"
#include "grid/PathTestHelpers.h"
#include "grid/TestGrid.h"

namespace game {
namespace {

using gridtest::CoordinatesOf;
using gridtest::TestGrid;
using gridtest::WalkableByUnit;
using Coords = std::vector<Coordinates>;

// Grids drawn as text, top row first: '#' obstacle, anything else land.
std::unique_ptr<TestGrid> Draw(std::vector<std::string> p_rows) {
    // The drawing needs at least one row, and the first row sets the width, so the others must not
    // be shorter.
    const int height = static_cast<int>(p_rows.size());
    const int width = static_cast<int>(p_rows.front().size());
    return std::make_unique<TestGrid>(width, height, [&](int p_column, int p_row) {
        return p_rows[height - 1 - p_row][p_column] == '#';
    });
}

// An algorithm added here is also covered by the tests on missing ways, blocked starts and
// orthogonal steps.
std::vector<std::unique_ptr<IPathfinding>> AllSearches() {
    std::vector<std::unique_ptr<IPathfinding>> out;
    out.push_back(std::make_unique<AStarPathfinding>());
    out.push_back(std::make_unique<BreadthFirstSearch>());
    out.push_back(std::make_unique<DijkstraPathfinding>());
    out.push_back(std::make_unique<GreedyBestFirstSearch>());
    out.push_back(std::make_unique<CustomPathfinding>());
    return out;
}

// The start doubles as the unit's own cell, which keeps it in the graph even if the rule refuses
// it. Building the graph anew for each call lets a test change cells or links between two calls.
Path Find(IPathfinding& p_search, TestGrid& p_grid, const Cell* p_from, const Cell* p_to) {
    const MovementGraph graph(p_grid.Cells(), p_from, WalkableByUnit);
    return p_search.FindPath(graph, p_from, p_to);
}

// Walks the path from its back, where the first step is, and begins at the origin, so a first step
// that is not beside the origin fails too. An empty path passes, so callers have to check
// separately that something was found.
bool StepsAreOrthogonal(const Cell* p_origin, const Path& p_path) {
    Coordinates previous = p_origin->GetCoordinates();
    for (auto it = p_path.rbegin(); it != p_path.rend(); ++it) {
        const Coordinates c = (*it)->GetCoordinates();
        if (std::abs(c.x - previous.x) + std::abs(c.y - previous.y) != 1)
            return false;
        previous = c;
    }
    return true;
}

TEST(PathfindingTest, AStarBreaksTiesOnAnOpenGridTheOneWay) {
    TestGrid grid(5, 5);
    AStarPathfinding search;
    // Several shortest ways exist, three of them to (2, 1), and exactly one is accepted. Read from
    // the back, it goes (1, 0), (1, 1), (2, 1).
    const struct {
        Coordinates to;
        Coords expected;
    } cases[] = {
        {{2, 1}, {{2, 1}, {1, 1}, {1, 0}}},
        {{2, 2}, {{2, 2}, {1, 2}, {1, 1}, {1, 0}}},
        {{1, 0}, {{1, 0}}},
    };
    for (const auto& c : cases) {
        const Path path = Find(search, grid, grid.At(0, 0), grid.At(c.to.x, c.to.y));
        EXPECT_EQ(CoordinatesOf(path), c.expected) << c.to.ToString();
        // The reference has to give the same fixed list. Tests that only compare it with the
        // game's search would not notice if both changed their choice among equal ways.
        const auto edges = reference::BuildGraph(grid.Cells(), grid.At(0, 0), WalkableByUnit);
        EXPECT_EQ(CoordinatesOf(reference::FindPath(edges, grid.At(0, 0), grid.At(c.to.x, c.to.y))),
                  c.expected);
    }
}

TEST(PathfindingTest, EveryAlgorithmGivesAnEmptyPathWhenThereIsNoWay) {
    auto grid = Draw({
        ".#...",
        "####.",
        "...#.",
        "..#..",
    });
    const struct {
        const char* what;
        Coordinates from, to;
        // For the last case the origin (1, 3) is an obstacle, and naming (4, 0) as the unit's cell
        // takes away the exemption that would otherwise keep it in the graph.
        const Cell* own;  // null: the origin itself
    } cases[] = {
        {"origin is the destination", {0, 0}, {0, 0}, nullptr},
        {"destination is an obstacle", {0, 0}, {2, 0}, nullptr},
        {"destination is walled in", {0, 0}, {0, 3}, nullptr},
        {"unreachable region", {0, 0}, {4, 3}, nullptr},
        {"origin is not in the graph", {1, 3}, {0, 0}, grid->At(4, 0)},
    };
    for (auto& search : AllSearches()) {
        for (const auto& c : cases) {
            const Cell* from = grid->At(c.from.x, c.from.y);
            const MovementGraph graph(grid->Cells(), c.own ? c.own : from, WalkableByUnit);
            EXPECT_TRUE(search->FindPath(graph, from, grid->At(c.to.x, c.to.y)).empty())
                << c.what << " (" << typeid(*search).name() << ")";
        }
        // A null origin or destination has to end in an empty path as well, not in an access
        // through the pointer.
        const MovementGraph graph(grid->Cells(), nullptr, WalkableByUnit);
        EXPECT_TRUE(search->FindPath(graph, nullptr, grid->At(0, 0)).empty());
        EXPECT_TRUE(search->FindPath(graph, grid->At(0, 0), nullptr).empty());
    }
}

TEST(PathfindingTest, AUnitStandingOnABlockedCellStillGetsOut) {
    auto grid = Draw({
        "...",
        ".#.",
        "...",
    });
    // The centre is now refused on two counts, its ground and its being taken. The unit still
    // leaves it, and a corner is 2 steps away.
    grid->At(1, 1)->IsTaken = true;
    for (auto& search : AllSearches()) {
        const Path path = Find(*search, *grid, grid->At(1, 1), grid->At(2, 2));
        EXPECT_EQ(path.size(), 2u) << typeid(*search).name();
        EXPECT_TRUE(StepsAreOrthogonal(grid->At(1, 1), path));
    }
}

TEST(PathfindingTest, ShortestSearchesAgreeOnLengthAndBreadthFirstMatchesAStar) {
    auto grid = Draw({
        "..........",
        ".####.###.",
        "....#...#.",
        ".##.#.#.#.",
        ".#..#.#...",
        ".#.##.###.",
        ".#........",
    });
    AStarPathfinding astar;
    BreadthFirstSearch breadth;
    DijkstraPathfinding dijkstra;
    CustomPathfinding custom;
    const std::pair<Coordinates, Coordinates> requests[] = {
        {{0, 0}, {9, 6}}, {{2, 2}, {7, 2}}, {{0, 4}, {5, 0}}, {{9, 0}, {0, 6}}, {{3, 3}, {3, 4}},
    };
    for (auto [from, to] : requests) {
        const Cell* a = grid->At(from.x, from.y);
        const Cell* b = grid->At(to.x, to.y);
        // A* sets the measure and only lengths are compared, since the others may choose
        // differently among equal ways. Dijkstra minimizes cost, which equals the number of steps
        // while every cell costs 1.
        const std::size_t shortest = Find(astar, *grid, a, b).size();
        // Four empty paths would also agree in length.
        EXPECT_GT(shortest, 0u) << from.ToString() << to.ToString();
        EXPECT_EQ(Find(breadth, *grid, a, b).size(), shortest);
        EXPECT_EQ(Find(dijkstra, *grid, a, b).size(), shortest);
        EXPECT_EQ(Find(custom, *grid, a, b).size(), shortest);
        // This includes the greedy search, which is left out of the length checks because its path
        // may be longer.
        for (auto& search : AllSearches())
            EXPECT_TRUE(StepsAreOrthogonal(a, Find(*search, *grid, a, b)));
    }
}

TEST(PathfindingTest, GreedyWalksIntoTheCupAndNeverRevisits) {
    auto grid = Draw({
        "...........",
        "..#######..",
        "........#..",
        "........#..",
        "........#..",
        "........#..",
        "........#..",
        "..#######..",
        "...........",
    });
    // The cup opens to the west and its back wall is column 8. The shortest way goes around the
    // outside: 4 steps to the edge row, 9 across and 4 back, 17 in total. Heading straight for the
    // destination leads inside, where the wall blocks it.
    AStarPathfinding astar;
    GreedyBestFirstSearch greedy;
    const Cell* from = grid->At(1, 4);
    const Cell* to = grid->At(10, 4);
    const Path best = Find(astar, *grid, from, to);
    const Path found = Find(greedy, *grid, from, to);
    EXPECT_GT(found.size(), best.size()) << best.size();
    std::set<const Cell*> seen;
    for (const auto& cell : found)
        EXPECT_TRUE(seen.insert(cell.Get()).second);
    EXPECT_TRUE(StepsAreOrthogonal(from, found));
}

TEST(PathfindingTest, PhaseMarkingSearchRepeatsItselfWithoutClearing) {
    auto grid = Draw({
        "......",
        ".##.#.",
        "...#..",
        "#.....",
    });
    // One instance and one grid serve all the calls, because the point is what an earlier run
    // leaves behind. Fresh objects would hide a search that mistakes old marks for its own.
    CustomPathfinding custom;
    const Path first = Find(custom, *grid, grid->At(0, 2), grid->At(5, 3));
    const Path second = Find(custom, *grid, grid->At(0, 2), grid->At(5, 3));
    // Needed because two empty paths would compare as equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(CoordinatesOf(first), CoordinatesOf(second));
    // Another search in between leaves the nodes marked; the next one still finds its way.
    Find(custom, *grid, grid->At(5, 0), grid->At(1, 0));
    EXPECT_EQ(CoordinatesOf(Find(custom, *grid, grid->At(0, 2), grid->At(5, 3))),
              CoordinatesOf(first));
}

TEST(PathfindingTest, GetNeigboursOffersPassableOrthogonalNeighboursEastFirst) {
    auto grid = Draw({
        "...",
        "..#",
        "...",
    });
    // No cell is exempt here, so the rule decides about every one.
    const MovementGraph graph(grid->Cells(), nullptr, WalkableByUnit);
    std::vector<Coordinates> around;
    for (Cell* cell : IPathfinding::GetNeigbours(graph, grid->At(1, 1)))
        around.push_back(cell->GetCoordinates());
    EXPECT_EQ(around, Coords({{1, 2}, {0, 1}, {1, 0}}));  // E is blocked: N, W, S
    // The cell asked about is itself blocked. It offers no neighbours, although the cells around
    // it are open.
    EXPECT_TRUE(IPathfinding::GetNeigbours(graph, grid->At(2, 1)).empty());
}

TEST(PathfindingTest, AStarAsksTheUnitsRuleAtMostOncePerCell) {
    auto grid = Draw({
        ".....",
        ".###.",
        "...#.",
        ".#...",
    });
    // Counts the questions per cell. A cell that was not asked about has no entry, so the loop
    // below checks for at most one question, not exactly one.
    std::map<const Cell*, int> asked;
    auto rule = [&](const Cell& p_cell) {
        ++asked[&p_cell];
        return WalkableByUnit(p_cell);
    };
    AStarPathfinding search;
    const std::pair<const Cell*, const Cell*> requests[] = {
        {grid->At(0, 0), grid->At(0, 0)},  // from the unit's own cell
        {grid->At(2, 1), nullptr},         // from a cell the rule has to be asked about
    };
    for (auto [from, own] : requests) {
        // The limit holds for a single search; counts left from the first request would add up
        // with the second.
        asked.clear();
        const MovementGraph graph(grid->Cells(), own, rule);
        const Path path = search.FindPath(graph, from, grid->At(4, 2));
        // A search that gave up early would ask few questions and pass, so a path is required.
        EXPECT_FALSE(path.empty());
        for (const auto& [cell, times] : asked)
            EXPECT_EQ(times, 1) << cell->GetCoordinates().ToString();
    }
}

TEST(PathfindingTest, SearchesFollowLinksChangedAfterTheGridWasBuilt) {
    TestGrid grid(3, 1);
    AStarPathfinding search;
    EXPECT_EQ(Find(search, grid, grid.At(0, 0), grid.At(2, 0)).size(), 2u);
    // Only this side of the link is cut: cell 0 no longer leads to 1, while 1 still leads to 0.
    // The search has already run over this grid, so links remembered from that run would still
    // find the old way.
    grid.At(0, 0)->SetNeighbor(Direction::E, nullptr);  // the way back from 1 stays
    EXPECT_TRUE(Find(search, grid, grid.At(0, 0), grid.At(2, 0)).empty());
    // The same two steps in the other direction still work, which shows that links are followed
    // one way and not assumed to be mutual.
    EXPECT_EQ(Find(search, grid, grid.At(2, 0), grid.At(0, 0)).size(), 2u);
}

}  // namespace
}  // namespace game
