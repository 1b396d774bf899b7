// The level's shared path answers against the plain A* request: on random grids and random
// levels every length and every path must be the one a walker's own search gives, before and
// after layout changes.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "grid/PathTestHelpers.h"
#include "grid/TestGrid.h"
#include "level/Level.h"
#include "level/LevelPaths.h"
#include "level/LevelTestApp.h"
#include "units/Blocker.h"
#include "units/CharacterBuilder.h"
#include "units/Tower.h"

namespace game {
namespace {

using gridtest::TestGrid;
using Mode = LevelPaths::SearchMode;

// A grid with a walker's rule of the characters' shape: some cells ("blockers") may end a path
// but not be crossed; obstacles and taken cells neither.
struct RuledGrid {
    RuledGrid(int p_width, int p_height) : grid(p_width, p_height) {
        blocked.assign(static_cast<std::size_t>(p_width) * p_height, 0);
        paths = &grid.Grid().GetSceneObject().AddComponent<LevelPaths>();
        paths->SetGrid(&grid.Grid());
        paths->SetRule({[this](const Cell& p_c) { return Crossable(p_c); },
                        [](const Cell& p_c) { return gridtest::WalkableByUnit(p_c); }});
    }
    bool Crossable(const Cell& p_cell) const {
        return gridtest::WalkableByUnit(p_cell) && !blocked[p_cell.GridPosition()];
    }
    void Randomize(std::mt19937& p_random) {
        grid.RandomizeObstacles(p_random, static_cast<int>(p_random() % 40));
        for (Cell* cell : grid.Cells()) {
            cell->IsTaken = p_random() % 25 == 0;
            blocked[cell->GridPosition()] = p_random() % 10 == 0;
        }
    }
    // The request exactly as a walker on p_origin makes it toward p_destination.
    std::vector<IGraphNode*> Expected(Cell* p_origin, Cell* p_destination) const {
        const auto edges = reference::BuildGraph(grid.Cells(), p_origin, [&](const Cell& p_c) {
            return &p_c == p_destination ? gridtest::WalkableByUnit(p_c) : Crossable(p_c);
        });
        return reference::FindPath(edges, p_origin, p_destination);
    }

    TestGrid grid;
    std::vector<char> blocked;
    LevelPaths* paths = nullptr;
};

// Every origin (impassable ones included) toward a few destinations; false at the first
// answer that differs, with the request in p_where.
bool AllAnswersMatch(RuledGrid& p_g, std::mt19937& p_random, int p_destinations,
                     std::string& p_where) {
    const auto& cells = p_g.grid.Cells();
    for (int d = 0; d < p_destinations; ++d) {
        Cell* destination = cells[p_random() % cells.size()];
        for (Cell* origin : cells) {
            const auto expected = p_g.Expected(origin, destination);
            const int length = p_g.paths->PathLength(*origin, *destination);
            Path path = p_g.paths->FindPath(*origin, *destination);
            const bool same =
                length == static_cast<int>(expected.size()) && gridtest::SamePath(path, expected);
            // A walk consumes its path; the next walker from the same cell gets it whole.
            std::reverse(path.begin(), path.end());
            if (!same ||
                !gridtest::SamePath(p_g.paths->FindPath(*origin, *destination), expected)) {
                p_where = origin->GetCoordinates().ToString() + " -> " +
                          destination->GetCoordinates().ToString() + ": length " +
                          std::to_string(length) + ", expected " + std::to_string(expected.size());
                return false;
            }
        }
    }
    return true;
}

TEST(LevelPathsTest, EveryLengthAndPathIsTheWalkersOwnOnRandomGrids) {
    struct Size {
        int width, height, layouts;
    };
    const Size sizes[] = {{1, 1, 2}, {1, 6, 6}, {4, 4, 10}, {9, 5, 10}, {24, 13, 2}};
    std::mt19937 random(7031);
    for (const Size& size : sizes) {
        RuledGrid g(size.width, size.height);
        for (int layout = 0; layout < size.layouts; ++layout) {
            g.Randomize(random);
            g.paths->OnLayoutChanged();
            // The literal switch answers from the plain search; once per grid is enough.
            g.paths->Mode = layout == 0 ? Mode::Literal : Mode::Fast;
            std::string where;
            ASSERT_TRUE(AllAnswersMatch(g, random, size.layouts > 2 ? 3 : 1, where))
                << size.width << "x" << size.height << " layout " << layout << ": " << where;
        }
    }
}

TEST(LevelPathsTest, AnAnswerAfterALayoutChangeIsNeverStale) {
    RuledGrid g(9, 7);
    std::mt19937 random(99);
    g.Randomize(random);
    std::string where;
    ASSERT_TRUE(AllAnswersMatch(g, random, 4, where)) << where;
    const auto version = g.paths->LayoutVersion();

    // Announced, and not: a new frame reads the layout again by itself.
    for (bool announce : {true, false}) {
        g.Randomize(random);
        if (announce)
            g.paths->OnLayoutChanged();
        else
            g.grid.Engine().RunFrames(1);
        ASSERT_TRUE(AllAnswersMatch(g, random, 4, where)) << "announced " << announce << where;
    }
    EXPECT_EQ(g.paths->LayoutVersion(), version + 2);

    // An announcement that changed nothing keeps the version.
    g.paths->OnLayoutChanged();
    g.paths->PathLength(*g.grid.At(0, 0), *g.grid.At(8, 6));
    EXPECT_EQ(g.paths->LayoutVersion(), version + 2);
}

TEST(LevelPathsTest, StepsThatDoNotCostOneTakeTheLengthsFromAStarPaths) {
    RuledGrid g(8, 8);
    std::mt19937 random(5);
    g.Randomize(random);
    for (Cell* cell : g.grid.Cells())
        cell->MovementCost = 1 + static_cast<int>(random() % 3);
    g.paths->OnLayoutChanged();
    EXPECT_FALSE(g.paths->LengthsByBreadthFirst());
    std::string where;
    EXPECT_TRUE(AllAnswersMatch(g, random, 6, where)) << where;
}

TEST(LevelPathsTest, TheWrongVariantsAreToldApart) {
    RuledGrid g(12, 12);  // open ground: most routes have several shortest ways
    Cell* from = g.grid.At(1, 1);
    Cell* to = g.grid.At(9, 7);
    const Path astar = g.paths->FindPath(*from, *to);
    g.paths->Mode = Mode::WrongBreadthFirstWalk;
    const Path breadthFirst = g.paths->FindPath(*from, *to);
    EXPECT_EQ(breadthFirst.size(), astar.size());
    EXPECT_EQ(breadthFirst.front().Get(), to);
    EXPECT_NE(gridtest::CoordinatesOf(breadthFirst), gridtest::CoordinatesOf(astar));

    struct Case {
        std::vector<int> lengths;
        int chosen;
        int laterTie;
    };
    const Case cases[] = {
        {{}, -1, -1}, {{0}, 0, 0}, {{3, 5, 5, 2}, 1, 2}, {{4, 1, 4}, 0, 2}, {{1, 2, 3}, 2, 2}};
    for (const Case& c : cases) {
        g.paths->Mode = Mode::Fast;
        EXPECT_EQ(g.paths->ChooseLongest(c.lengths), c.chosen);
        g.paths->Mode = Mode::WrongLaterTie;
        EXPECT_EQ(g.paths->ChooseLongest(c.lengths), c.laterTie);
    }
}

// On a generated level the answers are the characters' own requests, through the level's
// changes: towers and blockers built, then torn down.
TEST(LevelPathsTest, OnALevelTheAnswersAreACharactersOwnRequests) {
    std::optional<leveltest::LevelTestApp> made;
    {
        platform::LogCapture quiet;
        made.emplace();
    }
    leveltest::LevelTestApp& app = *made;
    app.RegisterMap("Paths", {"..T...r..T", ".rr...r...", "...T..B..1", "r......rr.", "..T......."},
                    R"("r": {"Obstacle": "Rock"})");
    Level& level = app.Generate("Paths");
    app.engine->RunFrames(1);
    LevelPaths* paths = level.Paths();
    ASSERT_NE(paths, nullptr);
    CharacterBuilder* walker = level.GetPlayableCharacter<CharacterBuilder>();
    ASSERT_NE(walker, nullptr);
    const auto& cells = level.CellGrid()->Cells();
    std::mt19937 random(404);

    auto check = [&](const char* p_stage) {
        for (int d = 0; d < 4; ++d) {
            Cell* destination = cells[random() % cells.size()];
            for (Cell* origin : cells) {
                walker->GetTransform().SetPosition(origin->GetTransform().GetPosition());
                const Path own = walker->FindPath(cells, destination);
                const Path shared = paths->FindPath(*origin, *destination);
                ASSERT_EQ(gridtest::CoordinatesOf(shared), gridtest::CoordinatesOf(own))
                    << p_stage << ": " << origin->GetCoordinates().ToString() << " -> "
                    << destination->GetCoordinates().ToString();
                ASSERT_EQ(paths->PathLength(*origin, *destination), static_cast<int>(own.size()))
                    << p_stage;
            }
        }
    };
    check("generated");
    std::vector<Tower*> towers;
    for (const auto& slot : level.TowerSlots)
        towers.push_back(level.SpawnTower(*slot.Get(), 1));
    check("towers built");
    std::vector<Blocker*> blockers;
    for (int column : {4, 5, 7}) {
        GameCell* cell = level.GetGameCell(column, 2);
        if (cell && cell->CellType == GameCell::CellTypeEnum::Walkable)
            blockers.push_back(level.SpawnBlocker(*cell, 1));
    }
    check("blockers built");
    level.DestroyTower(*towers.front());
    level.DestroyBlocker(*blockers.front());
    check("one of each torn down");
}

}  // namespace
}  // namespace game
