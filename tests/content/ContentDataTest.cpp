// The shipped content holds together: every model a sheet names is a prefab, every picture is
// shipped, every effect exists, and every level loads, lies on its grid, fits the screen clear
// of the interface and can be played from its base.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>

#include "content/LevelCheck.h"
#include "content/LevelView.h"
#include "definitions/SheetCatalogue.h"
#include "level/EnemyGenerator.h"
#include "level/LevelTestApp.h"
#include "level/Tiles.h"
#include "platform/SceneObject.h"
#include "units/Resource.h"
#include "units/Tower.h"

namespace content {
namespace {

using game::GameCell;
using leveltest::LevelTestApp;
using Type = GameCell::CellTypeEnum;

// The sheets with a "Model" column and the folder each one's models live in. The Enemy sheet's
// zombie models come with the zombies.
struct ModelColumn {
    const char* sheet;
    const char* folder;
};
// Folders end in a slash because the path is plain concatenation: a model named X in the Tower
// sheet becomes "Towers/X".
constexpr ModelColumn kModels[] = {{"Tower", "Towers/"},
                                   {"Blockers", "Blockers/"},
                                   {"Resource", "Resources/"},
                                   {"Level", "Levels/"}};
constexpr const char* kImageSheets[] = {"Tower", "Blockers", "Level", "Cards"};
// A sheet listed here may lack one of the two effect columns; the loop skips a column it does not
// have.
constexpr const char* kEffectSheets[] = {"Tower", "Blockers", "Character", "Enemy", "Resource"};

TEST(ContentDataTest, EverySheetModelIsAPrefabEveryImageShippedEveryEffectAPrefab) {
    LevelTestApp app(LevelTestApp::Levels::Shipped);
    platform::Resources& resources = app.engine->GetResources();
    for (const ModelColumn& column : kModels) {
        const game::Definition* sheet = app.definitions->Find(column.sheet);
        // Stops the test here, since the sheet is dereferenced on the next line; the checks inside
        // the loop use EXPECT, so one run reports all missing models.
        ASSERT_NE(sheet, nullptr);
        for (int id : sheet->GetKeys()) {
            const std::string path = column.folder + sheet->GetValue(id, game::Columns::Model);
            EXPECT_TRUE(resources.HasPrefab(path)) << column.sheet << " " << id << ": " << path;
        }
    }
    for (const char* name : kImageSheets) {
        const game::Definition* sheet = app.definitions->Find(name);
        for (int id : sheet->GetKeys()) {
            const std::string image = sheet->GetValue(id, game::Columns::Image);
            EXPECT_TRUE(resources.Resolve("Images/" + image, {".png"}).has_value())
                << name << " " << id << ": Images/" << image;
        }
    }
    for (const char* name : kEffectSheets) {
        const game::Definition* sheet = app.definitions->Find(name);
        for (const char* column : {"HitFX", "MissileImpactFX"}) {
            if (sheet->GetCSVColumns().count(column) == 0)
                continue;
            for (int id : sheet->GetKeys()) {
                const std::string effect = sheet->GetValue(id, column);
                // An empty cell means the row has no such effect; a filled one must name a prefab
                // under Effects/.
                EXPECT_TRUE(effect.empty() || resources.HasPrefab("Effects/" + effect))
                    << name << " " << id << " " << column << ": Effects/" << effect;
            }
        }
    }
    // The tower slot's missile is set on the prefab's component, not in a sheet, so the prefab is
    // built to read it.
    const auto slot = resources.BuildPrefab(game::Level::kTowerSlotPrefab);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(resources.HasPrefab(slot->GetComponent<game::Tower>()->Particle))
        << "the slot's missile";
}

// Cells reached from the base over what characters walk on (open ground and spawn cells).
std::set<const GameCell*> Reached(const game::Level& p_level) {
    // Breadth-first search from the base. The base cell goes in without a look at its type,
    // because the walkable test below applies to neighbours alone. Tower slots, resources and
    // obstacles are not entered, so they bound the area.
    std::set<const GameCell*> reached;
    const GameCell* base =
        p_level.GetGameCell(p_level.GetPlayerBase()->GetTransform().GetPosition());
    std::deque<const GameCell*> queue{base};
    reached.insert(base);
    while (!queue.empty()) {
        const GameCell* cell = queue.front();
        queue.pop_front();
        for (game::Direction d : game::kOrthogonalDirections) {
            game::Cell* next = cell->Cell()->GetNeighbor(d);
            const GameCell* gameCell = next ? next->GetComponent<GameCell>() : nullptr;
            // A neighbour beyond the edge of the grid is null and ends up here as a null game
            // cell. Diagonal steps are not tried, so two areas touching at a corner stay separate.
            if (!gameCell || reached.count(gameCell) ||
                (gameCell->CellType != Type::Walkable && gameCell->CellType != Type::SpawnPoint))
                continue;
            // Marked when queued, not when taken out: otherwise a cell next to two queued cells
            // would be queued twice.
            reached.insert(gameCell);
            queue.push_back(gameCell);
        }
    }
    return reached;
}

// For markers that stand on cells the search does not enter: such a cell is missing from the set
// itself, so one of its four neighbours has to be in it.
bool NextToReached(const GameCell& p_cell, const std::set<const GameCell*>& p_reached) {
    for (game::Direction d : game::kOrthogonalDirections) {
        game::Cell* next = p_cell.Cell()->GetNeighbor(d);
        if (next && p_reached.count(next->GetComponent<GameCell>()))
            return true;
    }
    return false;
}

TEST(ContentDataTest, EveryLevelLoadsFitsTheScreenAndCanBePlayedFromItsBase) {
    LevelTestApp app(LevelTestApp::Levels::Shipped);
    const std::vector<int>& ids = app.definitions->Level.GetKeys();
    ASSERT_EQ(ids.size(), 11u);
    // Starts at 0 so the first level passes; later levels may equal the one before in cell count
    // but not fall below it.
    int previousCells = 0;
    for (int id : ids) {
        SCOPED_TRACE("level " + std::to_string(id));
        // Opened anew for each level and before the load, so the errors found below belong to this
        // level.
        platform::LogCapture log;
        app.loader->Load(id);
        game::Level* level = app.loader->Level();
        ASSERT_NE(level, nullptr);
        for (const platform::LogEntry& entry : log.Entries())
            EXPECT_NE(entry.level, platform::LogLevel::Error) << entry.message;
        EXPECT_EQ(level->FindTemplateProblem(), std::nullopt);
        const int cells = level->Width * level->Height;
        // One cell for each column and row; a 4 by 3 level must have 12. The test stops here if
        // not, as the later checks walk these cells.
        ASSERT_EQ(level->CellGrid()->Cells().size(), static_cast<std::size_t>(cells));
        EXPECT_GE(cells, previousCells) << "levels grow";
        previousCells = cells;

        // On screen, clear of the interface, with the scene's own camera framed by the loader.
        for (glm::vec2 window : kCheckedScreens) {
            // The window size is set before any corner is projected, so that the points and the
            // play area are for the same window.
            app.engine->GetInput().screenWidth = static_cast<int>(window.x);
            app.engine->GetInput().screenHeight = static_cast<int>(window.y);
            const glm::vec4 area = LevelView::PlayArea(window);
            for (game::Cell* cell : level->CellGrid()->Cells()) {
                const glm::vec3 centre = cell->GetTransform().GetPosition();
                // Offsets of half a tile from the centre, scaled by the tile size: with tiles 2
                // wide the corners lie 1 to each side. Testing corners rather than centres catches
                // a cell that is half covered.
                for (glm::vec3 corner : {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(0.5f, 0, -0.5f),
                                         glm::vec3(-0.5f, 0, 0.5f), glm::vec3(0.5f, 0, 0.5f)}) {
                    const glm::vec3 v =
                        app.camera->WorldToViewportPoint(centre + corner * level->TileSize);
                    // The area holds its lower bounds in x and y and its upper bounds in z and w,
                    // in viewport coordinates; all four must hold for the corner.
                    EXPECT_TRUE(v.x >= area.x && v.y >= area.y && v.x <= area.z && v.y <= area.w)
                        << window.x << "x" << window.y << " " << cell->GetCoordinates().ToString();
                }
            }
        }

        // Every marker can be reached; a tower slot or resource from a cell next to it.
        const std::set<const GameCell*> reached = Reached(*level);
        for (const auto& slot : level->TowerSlots)
            EXPECT_TRUE(NextToReached(*slot, reached)) << slot->Cell()->GetCoordinates().ToString();
        for (const auto& resource : level->ResourceSlots) {
            const GameCell& cell = *resource->GameCell;
            EXPECT_TRUE(NextToReached(cell, reached)) << cell.Cell()->GetCoordinates().ToString();
        }
        // Enemies' spawn cells are walked on, so they are looked up in the reached set directly
        // instead of through a neighbour.
        for (const auto& generator : level->EnemyGenerators) {
            const GameCell* cell = level->GetGameCell(generator->GetTransform().GetPosition());
            EXPECT_TRUE(reached.count(cell)) << cell->Cell()->GetCoordinates().ToString();
        }
        // Enough gas on the map for the goal.
        float gas = 0.0f;
        // The amount of gas is taken from the resources' HP, and the sheet decides by definition
        // id which ones are gas. Two of 50 HP would just meet a goal of 100.
        for (const auto& resource : level->ResourceSlots) {
            if (app.definitions->Resource.GetValue(resource->DefinitionId,
                                                   game::Columns::ResourceName) == "Gas")
                gas += resource->HP();
        }
        EXPECT_GE(gas, app.definitions->Level.GetFloat(id, game::Columns::LevelWinCondition));
    }
}

TEST(ContentDataTest, TheShippedLevelFilesPassTheAssetCheck) {
    platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    // Compared with an empty list instead of tested for emptiness, so that a failure prints the
    // problems found.
    EXPECT_EQ(CheckLevelAssets(engine.GetResources()), std::vector<std::string>{});
}

}  // namespace
}  // namespace content
