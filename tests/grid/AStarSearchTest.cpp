// The shared A* as more than one caller sees it: searches nested inside a unit's rule, searches
// on several threads at once, graphs read from a passability array, and cells that change
// between searches.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include "grid/AStarPathfinding.h"
#include "grid/PathTestHelpers.h"
#include "grid/TestGrid.h"
#include "platform/Log.h"

namespace game {
namespace {

using gridtest::TestGrid;
using gridtest::WalkableByUnit;

// Reference answer for one request, as cell pointers in path order and empty when there is no way.
// The edges are built from the cells as they are at the moment of the call, so a test that changes
// cells has to call this after the change.
std::vector<IGraphNode*> Expected(const TestGrid& p_grid, const Cell* p_own, Cell* p_from,
                                  Cell* p_to) {
    const auto edges = reference::BuildGraph(p_grid.Cells(), p_own, WalkableByUnit);
    return reference::FindPath(edges, p_from, p_to);
}

// One byte per cell in the order of Cells(), 1 where the plain rule lets a unit in. It is a
// snapshot: setting IsTaken or the ground afterwards does not alter the array.
std::vector<std::uint8_t> PassableOf(const TestGrid& p_grid) {
    std::vector<std::uint8_t> out;
    for (const Cell* cell : p_grid.Cells())
        out.push_back(WalkableByUnit(*cell) ? 1 : 0);
    return out;
}

TEST(AStarSearchTest, ASearchStartedInsideARuleLeavesTheAskingSearchIntact) {
    std::mt19937 random(7);
    TestGrid grid(14, 11, [&](int, int) { return random() % 100 < 25; });
    AStarPathfinding search;
    Cell* nestedFrom = grid.At(13, 10);
    Cell* nestedTo = grid.At(0, 0);
    // Both ends of the nested route are freed before its expected path is worked out. That path is
    // computed once and compared many times, so nothing may change the grid from here on.
    nestedFrom->IsTaken = false;
    nestedTo->IsTaken = false;
    const auto nestedExpected = Expected(grid, nestedFrom, nestedFrom, nestedTo);

    // The rule answers as the plain one does, but first runs searches of its own, two deep.
    int nestedRuns = 0;
    int nestedWrong = 0;
    // A std::function because the lambda has to call itself by name through the inner graph's
    // rule, which an auto variable could not do in its own initializer.
    std::function<bool(const Cell&, int)> rule = [&](const Cell& p_cell, int p_depth) {
        // Depth 0 is the outer search's question and depth 1 the nested one's; at depth 2 no
        // further search starts, which ends the recursion. Only positions divisible by 5 trigger
        // one, 31 of the 154 cells, which keeps the number of nested runs down.
        if (p_depth < 2 && p_cell.GridPosition() % 5 == 0) {
            const MovementGraph inner(grid.Cells(), nestedFrom, [&](const Cell& p_inner) {
                return rule(p_inner, p_depth + 1);
            });
            ++nestedRuns;
            // This is the same search object that is still in the middle of the asking search.
            // Working memory shared between the two would be overwritten here and show up as a
            // wrong path in either of them.
            if (!gridtest::SamePath(search.FindPath(inner, nestedFrom, nestedTo), nestedExpected))
                ++nestedWrong;
        }
        // The nested results do not affect the answer, so the outer path can be compared with one
        // found under the plain rule.
        return WalkableByUnit(p_cell);
    };

    int found = 0;
    for (int request = 0; request < 12; ++request) {
        Cell* from = grid.Cells()[random() % grid.Cells().size()];
        Cell* to = grid.Cells()[random() % grid.Cells().size()];
        const MovementGraph outer(grid.Cells(), from,
                                  [&](const Cell& p_cell) { return rule(p_cell, 0); });
        const Path path = search.FindPath(outer, from, to);
        const auto expected = Expected(grid, from, from, to);
        EXPECT_TRUE(gridtest::SamePath(path, expected)) << "request " << request;
        found += path.empty() ? 0 : 1;
    }
    // Two empty paths count as equal, so without this check a grid with no ways at all would pass.
    EXPECT_GT(found, 0);
    EXPECT_GT(nestedRuns, 12);
    EXPECT_EQ(nestedWrong, 0);
    EXPECT_GE(AStarPathfinding::ThreadScratchCount(), 3);  // outer, nested, nested in nested
}

TEST(AStarSearchTest, ThreadsSearchingAtOnceWithOneInstanceEachGetTheirOwnAnswers) {
    std::mt19937 random(11);
    // A grid no search has seen: the first searches build its flat copies while racing.
    TestGrid grid(40, 30, [&](int, int) { return random() % 100 < 22; });
    const std::vector<std::uint8_t> passable = PassableOf(grid);
    constexpr int kThreads = 4;
    constexpr int kRequests = 60;
    struct Request {
        Cell* from;
        Cell* to;
        std::vector<IGraphNode*> expected;
    };
    // Filled completely on the main thread before a worker starts. The expected paths come from
    // the reference search, and the workers only read them.
    std::vector<std::vector<Request>> work(kThreads);
    for (auto& requests : work) {
        for (int i = 0; i < kRequests; ++i) {
            Cell* from = grid.Cells()[random() % grid.Cells().size()];
            Cell* to = grid.Cells()[random() % grid.Cells().size()];
            requests.push_back({from, to, Expected(grid, from, from, to)});
        }
    }

    AStarPathfinding shared;
    std::atomic<int> wrong = 0;
    std::atomic<int> found = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The loop variable t is copied, since it moves on while the thread runs. The rest is
        // captured by reference and outlives the threads because they are joined below.
        threads.emplace_back([&, t] {
            // One path object serves both calls of a round and the rounds after it. A call that
            // appended to the old content instead of replacing it would fail the comparison.
            Path path;
            for (const Request& r : work[t]) {
                const MovementGraph byRule(grid.Cells(), r.from, WalkableByUnit);
                shared.FindPath(byRule, r.from, r.to, path);
                bool same = gridtest::SamePath(path, r.expected);
                const MovementGraph byArray(grid.Cells(), r.from,
                                            std::span<const std::uint8_t>(passable));
                shared.FindPath(byArray, r.from, r.to, path);
                same = same && gridtest::SamePath(path, r.expected);
                wrong += same ? 0 : 1;
                found += path.empty() ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // At least 81 of the 240 requests must have a way, so the threads really do search and not
    // just agree on empty paths.
    EXPECT_GT(found.load(), kThreads * kRequests / 3);
}

// One row of land with a wall above it except at both ends, so a unit may walk along the row
// or around through the open row above:
//   row 2  . . . . . . .
//   row 1  . # # # # # .
//   row 0  . . . . . . .
TEST(AStarSearchTest, APassabilityArrayIsReadInsteadOfTheRuleAndTheTargetMayDifferFromIt) {
    TestGrid grid(
        7, 3, [](int p_column, int p_row) { return p_row == 1 && p_column > 0 && p_column < 6; });
    AStarPathfinding search;
    Cell* from = grid.At(0, 0);
    Cell* to = grid.At(6, 0);
    Cell* middle = grid.At(3, 0);
    std::vector<std::uint8_t> passable = PassableOf(grid);
    // The array is read by a cell's position in the grid's list, so this is the entry that stands
    // for the middle cell.
    const std::size_t middleAt = static_cast<std::size_t>(middle->GridPosition());

    // With a null target the array alone decides. Otherwise targetPassable replaces the array's
    // entry for that one cell, in both directions: it can open a blocked cell or close an open
    // one.
    struct Case {
        const char* name;
        bool middlePassable;
        Cell* target;
        bool targetPassable;
        Cell* destination;
        std::size_t length;  // 0: no path
    };
    // Lengths leave out the starting cell. Straight along row 0 is 6 steps; around is 2 up, 6
    // across and 2 down, which makes 10.
    const Case cases[] = {
        {"open row", true, nullptr, false, to, 6},
        {"middle blocked: around through row 2", false, nullptr, false, to, 10},
        {"middle blocked, but it is the target", false, middle, true, middle, 3},
        {"middle blocked and the target not enterable", false, middle, false, middle, 0},
        {"open middle made the unenterable target", true, middle, false, middle, 0},
        {"the target may be crossed on the way to another cell", false, middle, true, to, 6},
    };
    for (const Case& c : cases) {
        passable[middleAt] = c.middlePassable ? 1 : 0;
        const MovementGraph graph(grid.Cells(), from, std::span<const std::uint8_t>(passable),
                                  c.target, c.targetPassable);
        EXPECT_EQ(search.FindPath(graph, from, c.destination).size(), c.length) << c.name;
    }
    // The array is the answer: the cells' own state is not asked.
    passable[middleAt] = 1;
    // The length stays 6 with the cell taken, because its entry is 1. A detour would give 10.
    middle->IsTaken = true;
    const MovementGraph graph(grid.Cells(), from, std::span<const std::uint8_t>(passable));
    EXPECT_EQ(search.FindPath(graph, from, to).size(), 6u);
}

TEST(AStarSearchTest, APassabilityArrayOfTheWrongSizeIsAnErrorAndNoWay) {
    TestGrid grid(4, 4);
    AStarPathfinding search;
    const std::vector<std::uint8_t> shortArray(grid.Cells().size() - 1, 1);
    // The capture has to exist before the graph, as the mismatch is logged while the graph is
    // constructed.
    platform::LogCapture log;
    const MovementGraph graph(grid.Cells(), grid.At(0, 0),
                              std::span<const std::uint8_t>(shortArray), grid.At(1, 0), true);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "MovementGraph: a passability array of 15 entries for 16 cells"));
    // The second request asks for the very cell passed as an enterable target, right beside the
    // start. Even that gives no path, so the target's override does not bring a rejected array
    // back to life.
    EXPECT_TRUE(search.FindPath(graph, grid.At(0, 0), grid.At(3, 3)).empty());
    EXPECT_TRUE(search.FindPath(graph, grid.At(0, 0), grid.At(1, 0)).empty());
}

TEST(AStarSearchTest, CostsAndOffsetsChangedAfterASearchAreSeenByTheNext) {
    std::mt19937 random(5);
    TestGrid grid(12, 12, [&](int, int) { return random() % 100 < 15; });
    AStarPathfinding search;
    // Taken once for all three rounds, which works because the later changes touch costs and
    // offsets but not which cells can be entered.
    const std::vector<std::uint8_t> passable = PassableOf(grid);
    // The requests are computed, not random, so the three rounds ask for the same 20 pairs and
    // only the cells differ. Request 4, for example, goes from cell 148 % 144 = 4 to cell 223 %
    // 144 = 79. A failed ASSERT leaves just this lambda, and the test goes on to the next round.
    auto check = [&](const char* p_when) {
        for (int request = 0; request < 20; ++request) {
            Cell* from = grid.Cells()[(request * 37) % grid.Cells().size()];
            Cell* to = grid.Cells()[(request * 53 + 11) % grid.Cells().size()];
            const MovementGraph graph(grid.Cells(), from, std::span<const std::uint8_t>(passable));
            ASSERT_TRUE(gridtest::SamePath(search.FindPath(graph, from, to),
                                           Expected(grid, from, from, to)))
                << p_when << ", request " << request;
        }
    };
    check("as built");
    for (Cell* cell : grid.Cells())
        cell->MovementCost = 1 + static_cast<int>(random() % 4);
    check("after the costs changed");
    for (Cell* cell : grid.Cells()) {
        // Copied first, so that both new components come from the old value: (6, 2) becomes (2,
        // 3).
        const glm::vec2 offset = cell->OffsetCoord();
        cell->OffsetCoord(glm::vec2(offset.y, offset.x * 0.5f));
    }
    check("after the offsets changed");
}

}  // namespace
}  // namespace game
