// The level's shared path answers against the plain A* request: on random grids and random
// levels every length and every path must be the one a walker's own search gives, before and
// after layout changes.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "content/EnemyPrefabs.h"
#include "grid/PathTestHelpers.h"
#include "grid/TestGrid.h"
#include "level/Level.h"
#include "level/LevelPaths.h"
#include "level/LevelTestApp.h"
#include "units/Blocker.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterEnemy.h"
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

// A unit that takes cells changes the layout without any event of the level; its moves are
// heard in the same frame.
TEST(LevelPathsTest, AUnitTakingACellIsHeardAtOnce) {
    std::optional<leveltest::LevelTestApp> made;
    {
        platform::LogCapture quiet;
        made.emplace();
    }
    made->RegisterMap("Corridor", {"B....", "rrr.r", "....."}, R"("r": {"Obstacle": "Rock"})");
    Level& level = made->Generate("Corridor");
    LevelPaths& paths = *level.Paths();
    Cell* from = level.GetGameCell(0, 0)->Cell();
    Cell* to = level.GetGameCell(0, 2)->Cell();
    ASSERT_EQ(paths.PathLength(*from, *to), 8);
    auto& unit = level.GetSceneObject().CreateChild("Cart").AddComponent<Entity>();
    unit.Move(level.GetGameCell(3, 1)->Cell(), {});  // the only gap
    EXPECT_EQ(paths.PathLength(*from, *to), 0);
    unit.OnDestroyed();
    EXPECT_EQ(paths.PathLength(*from, *to), 8);
}

// A random level with towers, blockers and zombies all over it (on impassable cells too),
// played in two twins: one on the shared answers, one on the literal A*. After a blocker is
// built, every zombie chooses and walks: each must pick the same target and get the same path.
class Twin {
public:
    Twin(const std::vector<std::string>& p_map, std::uint32_t p_seed, Mode p_mode) {
        {
            platform::LogCapture quiet;
            app.emplace();
        }
        content::RegisterEnemyPrefabs(app->engine->GetResources());
        app->RegisterMap("Random", p_map, R"("r": {"Obstacle": "Rock"})");
        level = &app->Generate("Random");
        level->Paths()->Mode = p_mode;
        level->Paths()->OnPathHandedOut = [this](const Cell& p_from, const Path& p_path) {
            walks.push_back(std::to_string(p_from.Index()) + ":" + Text(p_path));
        };
        std::mt19937 random(p_seed);
        for (const auto& slot : level->TowerSlots) {
            if (random() % 2)
                level->SpawnTower(*slot.Get(), 1);
        }
        for (Cell* cell : level->CellGrid()->Cells()) {
            GameCell* ground = cell->GetComponent<GameCell>();
            if (ground->CellType == GameCell::CellTypeEnum::Walkable && random() % 9 == 0)
                level->SpawnBlocker(*ground, 1);
        }
        const auto& cells = level->CellGrid()->Cells();
        for (int i = 0; i < 40; ++i) {
            platform::SceneObject* object = app->engine->GetResources().Instantiate(
                CharacterEnemy::kHolderPrefab, &level->GetSceneObject());
            object->GetTransform().SetPosition(
                cells[random() % cells.size()]->GetTransform().GetPosition());
            auto* zombie = object->GetComponent<CharacterEnemy>();
            zombie->DefinitionId = 1 + static_cast<int>(random() % 6);
            zombie->Initialize();
        }
        level->Pause(true);
        app->engine->RunFrames(1);
        level->Pause(false);
    }
    static std::string Text(const Path& p_path) {
        std::string out;
        for (const auto& cell : p_path)
            out += std::to_string(cell->Index()) + " ";
        return out;
    }
    // Each zombie's target, state, destination and place, in list order.
    std::vector<std::string> Zombies() const {
        std::vector<std::string> out;
        for (const auto& handle : level->Enemies) {
            const CharacterEnemy& zombie = *handle.Get();
            const ITargetable* target = zombie.Target();
            const glm::vec3 p = zombie.GetTransform().localPosition;
            out.push_back(
                std::to_string(static_cast<int>(zombie.State)) + " target " +
                (target ? target->SceneObject().GetName() + "@" +
                              std::to_string(target->SceneObject().GetTransform().GetPosition().x) +
                              "," +
                              std::to_string(target->SceneObject().GetTransform().GetPosition().z)
                        : std::string("none")) +
                " to " + std::to_string(zombie.Cell ? zombie.Cell->Index() : -1) + " at " +
                std::to_string(p.x) + "," + std::to_string(p.z));
        }
        return out;
    }

    std::optional<leveltest::LevelTestApp> app;
    Level* level = nullptr;
    std::vector<std::string> walks;  // origin: path, in the order they were handed out
};

TEST(LevelPathsTest, ZombiesChooseAndWalkAsOnTheLiteralSearch) {
    std::mt19937 random(1312);
    for (int round = 0; round < 4; ++round) {
        const int width = 6 + static_cast<int>(random() % 7);
        const int height = 5 + static_cast<int>(random() % 4);
        std::vector<std::string> map(height, std::string(width, '.'));
        for (auto& row : map) {
            for (char& c : row)
                c = random() % 7 == 0 ? 'r' : (random() % 12 == 0 ? 'T' : '.');
        }
        map[random() % height][random() % width] = 'B';
        const std::uint32_t seed = random();
        Twin fast(map, seed, Mode::Fast);
        Twin literal(map, seed, Mode::Literal);
        for (Twin* twin : {&fast, &literal}) {
            GameCell* free = nullptr;
            for (Cell* cell : twin->level->CellGrid()->Cells()) {
                GameCell* ground = cell->GetComponent<GameCell>();
                if (!free && ground->CellType == GameCell::CellTypeEnum::Walkable)
                    free = ground;
            }
            ASSERT_NE(free, nullptr);
            twin->level->SpawnBlocker(*free, 1);
            twin->app->engine->RunFrames(1, 1.0f / 60.0f);
        }
        EXPECT_EQ(fast.walks, literal.walks) << "round " << round;
        EXPECT_EQ(fast.Zombies(), literal.Zombies()) << "round " << round;
        EXPECT_FALSE(literal.walks.empty());
    }
}

}  // namespace
}  // namespace game
