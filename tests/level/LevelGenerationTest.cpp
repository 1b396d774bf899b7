// Generating a level's grid from its template: cells, cell types, markers and what they spawn.
#include <gtest/gtest.h>

#include "grid/CustomSquare.h"
#include "level/EnemyGenerator.h"
#include "level/LevelParameters.h"
#include "level/LevelTestApp.h"
#include "level/Tiles.h"
#include "platform/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterCarrier.h"
#include "units/CharacterEngineer.h"
#include "units/Resource.h"
#include "units/Tower.h"

namespace game {
namespace {

using Type = GameCell::CellTypeEnum;
using leveltest::LevelTestApp;

// For cells that must exist: a missing one is reported with its column and row. Tests that expect
// no cell call GetGameCell themselves.
GameCell& CellAt(const Level& p_level, int p_column, int p_row) {
    GameCell* cell = p_level.GetGameCell(p_column, p_row);
    EXPECT_NE(cell, nullptr) << p_column << ", " << p_row;
    return *cell;
}

// The cast is unchecked and relies on the grid template being made of CustomSquare cells.
CustomSquare& SquareAt(const Level& p_level, int p_column, int p_row) {
    return *static_cast<CustomSquare*>(CellAt(p_level, p_column, p_row).Cell());
}

// Looks at the shield object itself, not at the square's IsShield flag, so the two can be checked
// against each other. A square without that child counts as not showing one.
bool ShieldShown(CustomSquare& p_square) {
    platform::SceneObject* shield = p_square.GetSceneObject().Find(CustomSquare::kShieldName);
    return shield && shield->IsActiveSelf();
}

TEST(LevelGenerationTest, ThreeByTwoGivesSixLandCellsInIndexOrderAllShowingTheirShield) {
    LevelTestApp app;
    // Maps are written top row first, so the last string is row 0 and the base here is at (0, 0).
    app.RegisterMap("Small", {"...", "B.."});
    Level& level = app.Generate("Small");
    ASSERT_NE(level.CellGrid(), nullptr);
    const auto& cells = level.CellGrid()->Cells();
    ASSERT_EQ(cells.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cells[i]->GetSceneObject().GetName(), "Cell_Land_" + std::to_string(i));
        // Cells run along a row and then up: with width 3, index 4 is column 4 % 3 = 1 and row 4 /
        // 3 = 1.
        EXPECT_EQ(cells[i]->GetCoordinates(), Coordinates(i % 3, i / 3));
        auto* gameCell = cells[i]->GetComponent<GameCell>();
        ASSERT_NE(gameCell, nullptr);
        EXPECT_EQ(gameCell->CellType, Type::Walkable);
        auto* square = static_cast<CustomSquare*>(cells[i]);
        EXPECT_TRUE(square->IsShield());
        EXPECT_TRUE(ShieldShown(*square));
    }
    EXPECT_EQ(level.GetGameCell(1, 1)->Cell(), cells[4]);
}

TEST(LevelGenerationTest, ObstacleTileBlocksTheTileItsWorldPositionTruncatesTo) {
    LevelTestApp app;
    app.RegisterMap("Field", {"....", "....", "B..."});
    // Instantiate leaves the grid ungenerated, so the template can be changed before
    // GenerateCellGrid reads it. Generate does both at once.
    Level& level = app.Instantiate("Field");
    auto* parameters = level.GetComponent<LevelParameters>();
    // A designer's obstacle tile placed off its cell centre, with a model below it.
    platform::SceneObject& tile = parameters->BlockerHolder->CreateChild("Obstacle");
    // Column and row come from x and z with the fraction cut off, so (2.5, 1.2) is cell (2, 1),
    // whose index is 1 * 4 + 2 = 6.
    tile.GetTransform().localPosition = {2.5f, 0.0f, 1.2f};
    tile.CreateChild("Model");
    // And one without a model, which blocks nothing.
    platform::SceneObject& bare = parameters->BlockerHolder->CreateChild("Bare");
    // This would be cell (1, 0), which the checks below expect to stay land.
    bare.GetTransform().localPosition = {1.5f, 0.0f, 0.5f};
    level.GenerateCellGrid();

    CustomSquare& blocked = SquareAt(level, 2, 1);
    EXPECT_EQ(blocked.GroundType, GroundType::Obstacle);
    EXPECT_EQ(blocked.GetSceneObject().GetName(), "Cell_Obstacle_6");
    // Obstacle ground turns into cell type Water, and such a cell carries no shield.
    EXPECT_EQ(CellAt(level, 2, 1).CellType, Type::Water);
    EXPECT_FALSE(blocked.IsShield());
    EXPECT_EQ(SquareAt(level, 1, 0).GroundType, GroundType::Land);
    EXPECT_EQ(CellAt(level, 1, 0).CellType, Type::Walkable);
    // The holders are hidden in play.
    EXPECT_FALSE(parameters->BlockerHolder->IsActiveSelf());
    EXPECT_FALSE(parameters->GridHolder->IsActiveSelf());
}

TEST(LevelGenerationTest, ObstacleTilesFromTheFileBlockTheirCellsAndAreDrawnOutsideTheHolder) {
    LevelTestApp app;
    // The two rocks lie at (0, 1) and (2, 0), and the suffix of a drawn rock's name is its column
    // and row.
    app.RegisterMap("Rocks", {"r..", "B.r"}, R"("r": {"Obstacle": "Rock"})");
    Level& level = app.Generate("Rocks");
    EXPECT_EQ(CellAt(level, 0, 1).CellType, Type::Water);
    EXPECT_EQ(CellAt(level, 2, 0).CellType, Type::Water);
    EXPECT_EQ(CellAt(level, 1, 0).CellType, Type::Walkable);
    platform::SceneObject* scenery = level.GetSceneObject().Find("Scenery");
    ASSERT_NE(scenery, nullptr);
    // The holder of the blocking tiles is hidden in play, so the visible rocks must hang under an
    // object that stays active.
    EXPECT_TRUE(scenery->IsActiveInHierarchy());
    EXPECT_NE(scenery->Find("Rock_0_1"), nullptr) << "the rock seen in play";
}

TEST(LevelGenerationTest, WithTileSizeTwoAMarkerAtThreePointNineLiesOnColumnOne) {
    LevelTestApp app;
    // The last argument is the tile size: 2 along x and z. Then 3.9 / 2 = 1.95 and 2.5 / 2 = 1.25
    // both give column 1.
    app.RegisterMap("Wide", {"....", "B..."}, "", "[2, 1, 2]");
    Level& level = app.Generate("Wide");
    EXPECT_EQ(level.GetGridPosition({3.9f, 0.0f, 0.5f}), Coordinates(1, 0));
    EXPECT_EQ(level.GetGridPosition({2.5f, 0.0f, 1.2f}), Coordinates(1, 0));
    EXPECT_EQ(level.GetGameCell(glm::vec3(3.9f, 0.0f, 0.5f)), &CellAt(level, 1, 0));
    // The grid is scaled to the tiles, so cell centres lie where the positions say.
    const glm::vec3 centre = CellAt(level, 3, 1).GetTransform().GetPosition();
    // The centre of cell (3, 1) is (3 + 0.5) * 2 = 7 along x and (1 + 0.5) * 2 = 3 along z.
    EXPECT_FLOAT_EQ(centre.x, 7.0f);
    EXPECT_FLOAT_EQ(centre.z, 3.0f);
    // The way back: a cell's own centre must lead to that same cell.
    EXPECT_EQ(level.GetGameCell(centre), &CellAt(level, 3, 1));
}

TEST(LevelGenerationTest, PositionsOffTheGridHaveNoCell) {
    LevelTestApp app;
    app.RegisterMap("Grid", {"....", "B..."});
    Level& level = app.Generate("Grid");
    // (4, 0) would wrap into (0, 1) through the grid's own index.
    struct Case {
        int column, row;
    };
    // Column and row have to be checked separately. With width 4, (4, 0) gives index 4, which is
    // cell (0, 1), and (-1, 1) gives index 3, which is cell (3, 0).
    for (Case c : {Case{4, 0}, Case{-1, 1}, Case{0, 2}, Case{0, -1}, Case{4, 1}})
        EXPECT_EQ(level.GetGameCell(c.column, c.row), nullptr) << c.column << ", " << c.row;
    // Cutting the fraction off -0.5 gives 0, so a position before the grid has to be refused by
    // its sign, or it would land in the first column.
    EXPECT_EQ(level.GetGameCell(glm::vec3(-0.5f, 0.0f, 0.5f)), nullptr);
    EXPECT_EQ(level.GetGameCell(glm::vec3(0.5f, 0.0f, -0.2f)), nullptr);
    EXPECT_EQ(level.GetGameCell(glm::vec3(4.2f, 0.0f, 0.5f)), nullptr);
    // Just inside the far corner: this is still cell (3, 1).
    EXPECT_NE(level.GetGameCell(glm::vec3(3.99f, 0.0f, 1.99f)), nullptr);
}

TEST(LevelGenerationTest, CellTypesFollowTheMarkersAndALaterMarkerOverwritesAnEarlier) {
    LevelTestApp app;
    app.RegisterMap("Markers", {"1T.g", "B..r"},
                    R"("g": {"Resource": 3}, "r": {"Obstacle": "Rock"})");
    Level& level = app.Instantiate("Markers");
    // One cell under all three kinds, and one under a spawn and a slot.
    auto place = [&](auto p_add, glm::vec3 p_at) {
        // Each marker gets an object of its own, so several can share a cell without sharing an
        // object.
        platform::SceneObject& object = level.GetSceneObject().CreateChild("Extra");
        object.GetTransform().localPosition = p_at;
        p_add(object);
    };
    const glm::vec3 both{2.5f, 0.0f, 0.5f};
    const glm::vec3 all{1.5f, 0.0f, 0.5f};
    // The markers are added in the reverse of the order in which they win. The result therefore
    // shows that the kind of marker decides, spawn before slot before resource, and not the order
    // of creation.
    place([](platform::SceneObject& o) { o.AddComponent<TileResource>().Id = 1; }, all);
    place([](platform::SceneObject& o) { o.AddComponent<TileTowerSlot>(); }, all);
    place([](platform::SceneObject& o) { o.AddComponent<TileSpawn>().SpawnId = 2; }, all);
    place([](platform::SceneObject& o) { o.AddComponent<TileTowerSlot>(); }, both);
    place([](platform::SceneObject& o) { o.AddComponent<TileSpawn>(); }, both);
    level.GenerateCellGrid();

    EXPECT_EQ(CellAt(level, 0, 1).CellType, Type::SpawnPoint);
    EXPECT_EQ(CellAt(level, 1, 1).CellType, Type::Tower);
    EXPECT_EQ(CellAt(level, 3, 1).CellType, Type::Resource);
    EXPECT_EQ(CellAt(level, 3, 0).CellType, Type::Water);
    EXPECT_EQ(CellAt(level, 0, 0).CellType, Type::Walkable) << "the player base";
    EXPECT_EQ(CellAt(level, 2, 1).CellType, Type::Walkable);
    EXPECT_EQ(CellAt(level, 1, 0).CellType, Type::Resource) << "resource after slot and spawn";
    EXPECT_EQ(CellAt(level, 2, 0).CellType, Type::Tower) << "slot after spawn";
    // Only cells walkable at the end show a shield.
    EXPECT_TRUE(SquareAt(level, 2, 1).IsShield());
    EXPECT_FALSE(SquareAt(level, 1, 0).IsShield());
    EXPECT_FALSE(SquareAt(level, 1, 1).IsShield());

    // An overwritten marker loses only the cell type. The spawns at (1, 0) and (2, 0) still make
    // generators, which with the map's own makes three, and the slot under the resource still
    // counts among the three slots.
    ASSERT_EQ(level.EnemyGenerators.size(), 3u);
    EXPECT_EQ(level.EnemyGenerators[0]->SpawnId(), 1);
    ASSERT_EQ(level.TowerSlots.size(), 3u);
    EXPECT_EQ(level.TowerSlots[0].Get(), &CellAt(level, 1, 1));
    Tower* slot = CellAt(level, 1, 1).Tower.Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->IsBuilt);
    // Cell and tower refer to each other, and both directions must agree.
    EXPECT_EQ(slot->GameCell.Get(), &CellAt(level, 1, 1));
    ASSERT_EQ(level.ResourceSlots.size(), 2u);
    Resource* gas = CellAt(level, 3, 1).Resource.Get();
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(gas->DefinitionId, 3);
    EXPECT_FLOAT_EQ(gas->HP(), 30.0f) << "the Resource sheet's Amount of row 3";
    EXPECT_FLOAT_EQ(gas->MaxHP(), 30.0f);
    EXPECT_EQ(gas->GameCell.Get(), &CellAt(level, 3, 1));
}

TEST(LevelGenerationTest, TwoSpawnTilesWithOneIdMakeTwoGenerators) {
    LevelTestApp app;
    app.RegisterMap("Twins", {"1..1", "..B."});
    Level& level = app.Generate("Twins");
    ASSERT_EQ(level.EnemyGenerators.size(), 2u);
    for (const auto& generator : level.EnemyGenerators)
        EXPECT_EQ(generator->SpawnId(), 1);
    // Generators are not merged by id: each tile gets one, which sits on the tile's own object.
    EXPECT_NE(level.EnemyGenerators[0].Get(), level.EnemyGenerators[1].Get());
    EXPECT_NE(level.EnemyGenerators[0]->GetComponent<TileSpawn>(), nullptr)
        << "on the spawn tile's own object";
}

TEST(LevelGenerationTest, MarkersUnderTheHoldersAreNotTheLevels) {
    LevelTestApp app;
    app.RegisterMap("Held", {"....", "B..."});
    Level& level = app.Instantiate("Held");
    auto* parameters = level.GetComponent<LevelParameters>();
    // The slot's position is a valid cell, (1, 1), so only its place under the holder can be the
    // reason for ignoring it.
    platform::SceneObject& slot = parameters->GridHolder->CreateChild("Slot");
    slot.GetTransform().localPosition = {1.5f, 0.0f, 1.5f};
    slot.AddComponent<TileTowerSlot>();
    // A second base, which would make the template invalid if it counted. It has no child, so it
    // is no blocking obstacle either.
    platform::SceneObject& base = parameters->BlockerHolder->CreateChild("Base");
    base.GetTransform().localPosition = {2.5f, 0.0f, 1.5f};
    base.AddComponent<TilePlayerBase>();
    EXPECT_EQ(level.FindTemplateProblem(), std::nullopt) << "one base outside the holders";
    level.GenerateCellGrid();
    EXPECT_TRUE(level.TowerSlots.empty());
    EXPECT_EQ(CellAt(level, 1, 1).CellType, Type::Walkable);
    // 0.5 is the centre of column 0, where the map puts its base; the one under the holder is at
    // 2.5.
    EXPECT_EQ(level.GetPlayerBase()->GetTransform().GetPosition().x, 0.5f);
}

TEST(LevelGenerationTest, TemplatesThatCannotBeGeneratedAreRefusedWithTheirReason) {
    // damage spoils one thing in a template that is otherwise sound, and reason is a part of the
    // message expected for it.
    struct Case {
        const char* name;
        std::function<void(Level&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no width", [](Level& l) { l.Width = 0; }, "Width and Height must be above 0"},
        {"negative height", [](Level& l) { l.Height = -2; }, "Width and Height must be above 0"},
        {"zero tile", [](Level& l) { l.TileSize.x = 0.0f; }, "TileSize must be above 0"},
        {"negative tile", [](Level& l) { l.TileSize.z = -1.0f; }, "TileSize must be above 0"},
        {"no base", [](Level& l) { l.GetSceneObject().Find("PlayerBase")->SetActive(false); },
         "needs exactly one player base, but has 0"},
        {"two bases",
         [](Level& l) { l.GetSceneObject().CreateChild("Second").AddComponent<TilePlayerBase>(); },
         "needs exactly one player base, but has 2"},
        {"marker off the grid",
         [](Level& l) {
             platform::SceneObject& slot = l.GetSceneObject().CreateChild("FarSlot");
             // The grid is 4 x 2, so 4.5 falls in column 4, one past the last.
             slot.GetTransform().localPosition = {4.5f, 0.0f, 0.5f};
             slot.AddComponent<TileTowerSlot>();
         },
         "\"FarSlot\" at (4.500000, 0.500000) lies off the 4 x 2 grid"},
        {"marker before the grid",
         [](Level& l) {
             platform::SceneObject& spawn = l.GetSceneObject().CreateChild("Behind");
             // Cutting off the fraction would turn -0.5 into column 0, so this marker must be
             // recognised by its sign.
             spawn.GetTransform().localPosition = {-0.5f, 0.0f, 0.5f};
             spawn.AddComponent<TileSpawn>();
         },
         "\"Behind\""},
        {"obstacle off the grid",
         [](Level& l) {
             auto* holder = l.GetComponent<LevelParameters>()->BlockerHolder.Get();
             platform::SceneObject& tile = holder->CreateChild("Far");
             // Column 1 exists, but 2.5 falls in row 2 and the grid has only rows 0 and 1. The
             // child added next is needed, because a tile without a model blocks nothing.
             tile.GetTransform().localPosition = {1.5f, 0.0f, 2.5f};
             tile.CreateChild("Model");
         },
         "the obstacle tile \"Far\""},
        {"no grid template",
         [](Level& l) { l.GetComponent<LevelParameters>()->CellGrid = "Levels/None"; },
         "no CellGrid template \"Levels/None\""},
    };
    for (const Case& c : cases) {
        // A new app for each case, so no damage carries over to the next.
        LevelTestApp app;
        app.RegisterMap("Broken", {"....", "B..."});
        Level& level = app.Instantiate("Broken");
        c.damage(level);
        // The problem is asked for directly first; GenerateCellGrid below must then refuse the
        // same template by itself.
        const auto problem = level.FindTemplateProblem();
        ASSERT_TRUE(problem.has_value()) << c.name;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << c.name << ": " << *problem;
        platform::LogCapture log;
        int generated = 0;
        // The listener is in place before generation, so a refused level that still announced
        // itself would be counted.
        level.OnLevelGenerated.Add(level, [&] { ++generated; });
        level.GenerateCellGrid();
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "cannot be generated")) << c.name;
        // A refusal leaves no grid behind, not even a partial one.
        EXPECT_EQ(level.CellGrid(), nullptr) << c.name;
        EXPECT_EQ(generated, 0) << c.name;
    }
}

TEST(LevelGenerationTest, CharactersComeFirstOnTheBaseThenResourcesInTileOrder) {
    LevelTestApp app;
    // Tile order is reading order, top row first: ids 3 and 1 from the first string, then 4 from
    // the second.
    app.RegisterMap("Order", {"g..s", ".B.G"},
                    R"("g": {"Resource": 3}, "s": {"Resource": 1}, "G": {"Resource": 4})");
    Level& level = app.Instantiate("Order");
    std::vector<std::string> heard;
    // Spawns and the final announcement go into one list, so their order relative to each other is
    // checked as well.
    level.OnTargetableSpawned.Add(level, [&](ITargetable& p_target) {
        if (auto* resource = dynamic_cast<Resource*>(&p_target))
            heard.push_back("resource " + std::to_string(resource->DefinitionId));
        else if (auto* character = dynamic_cast<PlayableCharacter*>(&p_target))
            heard.push_back("character " + std::to_string(character->DefinitionId));
        else
            heard.push_back("other");
    });
    level.OnLevelGenerated.Add(level, [&] { heard.push_back("generated"); });
    level.GenerateCellGrid();
    // Listeners of OnLevelGenerated can count on characters and resources being there, since it
    // comes last.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"character 2", "character 3", "character 1", "resource 3",
                                        "resource 1", "resource 4", "generated"}));
    ASSERT_EQ(level.ResourceSlots.size(), 3u);
    EXPECT_EQ(level.ResourceSlots[2]->DefinitionId, 4);

    // Builder, carrier, engineer, all on the base cell.
    ASSERT_EQ(level.PlayableCharacters.size(), 3u);
    EXPECT_NE(dynamic_cast<CharacterBuilder*>(level.PlayableCharacters[0].Get()), nullptr);
    EXPECT_NE(dynamic_cast<CharacterCarrier*>(level.PlayableCharacters[1].Get()), nullptr);
    EXPECT_NE(dynamic_cast<CharacterEngineer*>(level.PlayableCharacters[2].Get()), nullptr);
    // The base is at (1, 0), so its centre is at x 1.5 and z 0.5, where all three characters must
    // stand.
    const GameCell& base = CellAt(level, 1, 0);
    for (const auto& character : level.PlayableCharacters) {
        EXPECT_EQ(character->Cell.Get(), base.Cell());
        const glm::vec3 at = character->GetTransform().GetPosition();
        EXPECT_FLOAT_EQ(at.x, 1.5f);
        EXPECT_FLOAT_EQ(at.z, 0.5f);
        EXPECT_EQ(character->GetSceneObject().GetParent(), &level.GetSceneObject());
    }
    // The number is a definition id and not a position in the list: id 1 is the engineer, who was
    // spawned last.
    EXPECT_EQ(level.GetPlayableCharacter(1), level.PlayableCharacters[2].Get());
    EXPECT_EQ(level.GetPlayableCharacter(3), level.PlayableCharacters[1].Get());
    EXPECT_EQ(level.GetPlayableCharacter(4), nullptr);
    EXPECT_EQ(level.GetPlayableCharacter<CharacterBuilder>(), level.PlayableCharacters[0].Get());
    EXPECT_EQ(level.GetPlayableCharacter<CharacterEngineer>(), level.PlayableCharacters[2].Get());
    // A character on its way out is not found.
    level.PlayableCharacters[2]->GetSceneObject().Destroy();
    // No frame runs after Destroy, so both lookups must skip the object by its state and cannot
    // rely on its having been cleaned up.
    EXPECT_EQ(level.GetPlayableCharacter(1), nullptr);
    EXPECT_EQ(level.GetPlayableCharacter<CharacterEngineer>(), nullptr);
}

TEST(LevelGenerationTest, AResourceReadsItsTypeAndShowsItsModelWhenItStarts) {
    LevelTestApp app;
    app.RegisterMap("Goods", {"g..s", "B..."}, R"("g": {"Resource": 3}, "s": {"Resource": 2})");
    Level& level = app.Generate("Goods");
    // The type and the model appear only once the resource starts, which takes a frame after
    // generation.
    app.engine->RunFrames(1);
    Resource* gas = level.ResourceSlots[0].Get();
    Resource* supplies = level.ResourceSlots[1].Get();
    EXPECT_EQ(gas->Type, Resource::ResourceGas);
    EXPECT_EQ(supplies->Type, Resource::ResourceSupplies);
    ASSERT_EQ(gas->AssetContent->ChildCount(), 1);
    EXPECT_EQ(gas->AssetContent->GetChild(0)->GetName(), "GasCan");
    EXPECT_EQ(supplies->AssetContent->GetChild(0)->GetName(), "SupplyPile");

    // Not set up: no type, no model.
    platform::SceneObject* bare =
        app.engine->GetResources().Instantiate(Level::kResourcePrefab, &level.GetSceneObject());
    // This one also gets its first frame, so the empty type and the absent model come from its not
    // being set up, not from its not having started.
    app.engine->RunFrames(1);
    auto* resource = bare->GetComponent<Resource>();
    EXPECT_TRUE(resource->Type.empty());
    EXPECT_EQ(resource->AssetContent->ChildCount(), 0);
}

TEST(LevelGenerationTest, PauseSetsTheFlagBeforeAnnouncingIt) {
    LevelTestApp app;
    app.RegisterMap("Calm", {"B."});
    Level& level = app.Generate("Calm");
    EXPECT_EQ(level.GetDefinitionId(), 1) << "until a loader sets it";
    std::vector<bool> seen;
    // Records the flag as a listener finds it during the announcement, which is where a flag set
    // too late would show.
    level.OnPause.Add(level, [&] { seen.push_back(level.IsPaused()); });
    level.Pause(true);
    level.Pause(true);
    level.Pause(false);
    // Three entries for three calls: pausing an already paused level announces it again.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST(LevelGenerationTest, MarkerHelpersAreNotDrawnInPlay) {
    LevelTestApp app;
    app.RegisterMap("Helpers", {"T1", "B."});
    Level& level = app.Generate("Helpers");
    // The renderer is checked after a frame of play, not straight after generation.
    app.engine->RunFrames(1);
    platform::SceneObject* slot = level.GetSceneObject().Find("TowerSlot_0_1/Marker");
    ASSERT_NE(slot, nullptr);
    auto* quad = slot->GetComponent<platform::MeshRenderer>();
    ASSERT_NE(quad, nullptr);
    // The marker object stays in the level and only its renderer is switched off.
    EXPECT_FALSE(quad->IsEnabled());
}

}  // namespace
}  // namespace game
