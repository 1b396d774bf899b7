// The game's A* against the plain reference search on seeded random layouts: every path must be
// the same list of cells, whether the graph asks the unit's rule or reads a passability array,
// and over the grid's own list or a copy of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>

#include "grid/AStarPathfinding.h"
#include "grid/PathTestHelpers.h"
#include "grid/TestGrid.h"

namespace game {
namespace {

using gridtest::TestGrid;

TEST(AStarPropertyTest, MatchesTheReferenceOnRandomLayouts) {
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {5, 5}, {8, 8}, {13, 7}, {20, 20}};
    constexpr int kLayouts = 60;
    constexpr int kRequests = 10;
    AStarPathfinding search;  // one instance for all, as in the game
    std::mt19937 random(20240611);
    int compared = 0;
    int found = 0;
    for (auto [width, height] : sizes) {
        TestGrid grid(width, height);
        const std::vector<Cell*> listCopy = grid.Cells();  // not the grid's own list
        const int count = width * height;
        for (int layout = 0; layout < kLayouts; ++layout) {
            grid.RandomizeObstacles(random, static_cast<int>(random() % 45));
            const bool varyCosts = layout % 4 == 3;
            for (Cell* cell : grid.Cells()) {
                cell->IsTaken = random() % 20 == 0;
                cell->MovementCost = varyCosts ? 1 + static_cast<int>(random() % 3) : 1;
            }
            // Some rules forbid cells the ground allows, like a character avoiding blockers.
            std::vector<char> forbidden(count, 0);
            if (layout % 3 == 1) {
                for (auto& f : forbidden)
                    f = random() % 8 == 0;
            }
            auto rule = [&](const Cell& p_cell) {
                return gridtest::WalkableByUnit(p_cell) && !forbidden[p_cell.GridPosition()];
            };
            std::vector<std::uint8_t> passable;
            for (Cell* cell : grid.Cells())
                passable.push_back(rule(*cell) ? 1 : 0);
            for (int request = 0; request < kRequests; ++request) {
                Cell* from = grid.Cells()[random() % count];
                Cell* to = grid.Cells()[random() % count];
                const Cell* own = random() % 10 == 0 ? nullptr : from;
                const auto edges = reference::BuildGraph(grid.Cells(), own, rule);
                const auto expected = reference::FindPath(edges, from, to);
                const std::vector<Cell*>* lists[] = {&grid.Cells(), &listCopy};
                for (const std::vector<Cell*>* list : lists) {
                    for (const bool flat : {false, true}) {
                        const MovementGraph graph =
                            flat
                                ? MovementGraph(*list, own, std::span<const std::uint8_t>(passable))
                                : MovementGraph(*list, own, rule);
                        const Path path = search.FindPath(graph, from, to);
                        ASSERT_TRUE(gridtest::SamePath(path, expected))
                            << width << "x" << height << " layout " << layout << " from "
                            << from->GetCoordinates().ToString() << " to "
                            << to->GetCoordinates().ToString() << ": "
                            << ::testing::PrintToString(gridtest::CoordinatesOf(path).size())
                            << " vs " << expected.size() << (flat ? " (array)" : " (rule)");
                    }
                }
                ++compared;
                found += expected.empty() ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(compared, 6 * kLayouts * kRequests);
    EXPECT_GT(found, compared / 4);  // the layouts are not all walls
}

}  // namespace
}  // namespace game
