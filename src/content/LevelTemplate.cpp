/*
 * Turns the level files on disk into prefabs that build a level's object tree.
 * RegisterLevelTemplates takes the results of ReadLevelFiles and registers one prefab per good
 * file; building it runs BuildLevelTemplate, which lays out the grid, obstacles, base, spawns,
 * tower slots and resources from the parsed markers, with scenery around them. The tiles and
 * models used are prefabs set up by RegisterLevelParts, which has to run before the files are
 * read, since obstacle names in a legend are checked against the registered prefabs. Cell
 * positions come from CellCentre and the variety from Hash, so a level comes out alike each time.
 */
#include "content/LevelTemplate.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/CellTemplate.h"
#include "content/ModelParts.h"
#include "grid/CellGrid.h"
#include "level/GridCellEditorController.h"
#include "level/Level.h"
#include "level/LevelParameters.h"
#include "level/RendererDisabler.h"
#include "level/Tiles.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

namespace content {
namespace {

using platform::Color;
using platform::Primitive;
using platform::SceneObject;
namespace pal = palette;

// A small fixed hash, so that a level's scenery is the same at every load.
std::uint32_t Hash(int p_a, int p_b, std::uint32_t p_seed) {
    // The two coordinates get different multipliers, so that cells (1, 2) and (2, 1) do not mix to
    // the same value by symmetry. The casts make the negative cells outside the grid well defined,
    // and unsigned products wrap. Changing a constant or a step here moves the scenery and turns
    // the obstacles of existing levels.
    std::uint32_t h = p_seed * 0x9e3779b9u ^ static_cast<std::uint32_t>(p_a) * 0x85ebca6bu ^
                      static_cast<std::uint32_t>(p_b) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Folds the name in byte by byte, so the order of the letters counts. The cast to unsigned char
// gives the same seed whether the platform's char is signed or not.
std::uint32_t Seed(const std::string& p_text) {
    std::uint32_t h = 2166136261u;
    for (char c : p_text)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Obstacles ------------------------------------------------------------------------------------

void BuildRock(SceneObject& p_root) {
    Part(p_root, "Boulder", Primitive::Sphere, {0, 0.24f, 0}, {0.82f, 0.5f, 0.7f}, pal::kDarkStone);
    Part(p_root, "Stone", Primitive::Sphere, {0.24f, 0.16f, 0.22f}, {0.36f, 0.3f, 0.32f},
         pal::kStone);
    Part(p_root, "Pebble", Primitive::Sphere, {-0.3f, 0.08f, 0.25f}, {0.2f, 0.15f, 0.18f},
         pal::kStone);
}

void BuildTree(SceneObject& p_root) {
    Part(p_root, "Trunk", Primitive::Cylinder, {0, 0.25f, 0}, {0.16f, 0.5f, 0.16f}, pal::kBark);
    Part(p_root, "Crown", Primitive::Cone, {0, 0.8f, 0}, {0.82f, 0.85f, 0.82f}, pal::kLeaf);
    Part(p_root, "Top", Primitive::Cone, {0, 1.22f, 0}, {0.55f, 0.6f, 0.55f},
         {0.24f, 0.52f, 0.25f, 1});
}

// An abandoned car, rusted through.
void BuildCar(SceneObject& p_root) {
    const Color rust{0.55f, 0.27f, 0.16f, 1};
    const Color paint{0.3f, 0.42f, 0.55f, 1};
    Part(p_root, "Body", Primitive::Box, {0, 0.22f, 0}, {0.5f, 0.22f, 0.92f}, paint);
    Part(p_root, "Cabin", Primitive::Box, {0, 0.4f, -0.06f}, {0.44f, 0.18f, 0.46f}, paint);
    Part(p_root, "Window", Primitive::Box, {0, 0.41f, 0.18f}, {0.4f, 0.12f, 0.02f},
         {0.12f, 0.14f, 0.16f, 1});
    Part(p_root, "Rust", Primitive::Box, {0.18f, 0.25f, 0.25f}, {0.16f, 0.14f, 0.3f}, rust);
    for (int i = 0; i < 4; ++i) {
        // i = 0 to 3 gives (-0.26, -0.3), (0.26, -0.3), (-0.26, 0.3) and (0.26, 0.3): the lowest
        // bit picks the side, the higher one the end of the car. The quarter turn about z lays the
        // upright cylinder on its side, with its axis across the car.
        const float x = i % 2 == 0 ? -0.26f : 0.26f;
        const float z = i < 2 ? -0.3f : 0.3f;
        Part(p_root, "Wheel", Primitive::Cylinder, {x, 0.1f, z}, {0.2f, 0.07f, 0.2f},
             {0.1f, 0.1f, 0.1f, 1})
            .GetTransform()
            .localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    }
}

// What is left of a brick wall.
void BuildRuin(SceneObject& p_root) {
    const Color brick{0.6f, 0.33f, 0.25f, 1};
    const Color dark{0.45f, 0.25f, 0.2f, 1};
    Part(p_root, "WallA", Primitive::Box, {-0.2f, 0.35f, -0.3f}, {0.55f, 0.7f, 0.16f}, brick);
    Part(p_root, "WallB", Primitive::Box, {0.3f, 0.22f, -0.05f}, {0.16f, 0.44f, 0.6f}, dark);
    Part(p_root, "Rubble", Primitive::Box, {-0.1f, 0.06f, 0.2f}, {0.3f, 0.12f, 0.22f}, brick)
        .GetTransform()
        .localRotation = Yaw(30.0f);
    Part(p_root, "Brick", Primitive::Box, {0.15f, 0.05f, 0.32f}, {0.14f, 0.08f, 0.08f}, dark);
}

// Standing water, with stones on its rim.
void BuildPond(SceneObject& p_root) {
    // The water disc is narrower than the bank and set higher, 0.045 against 0.02, so the bank
    // shows as a rim around it.
    Part(p_root, "Bank", Primitive::Cylinder, {0, 0.02f, 0}, {0.98f, 0.04f, 0.98f},
         {0.42f, 0.36f, 0.25f, 1});
    Part(p_root, "Water", Primitive::Cylinder, {0, 0.045f, 0}, {0.86f, 0.02f, 0.86f},
         {0.22f, 0.45f, 0.7f, 1});
    Part(p_root, "Stone", Primitive::Sphere, {0.38f, 0.06f, 0.2f}, {0.16f, 0.1f, 0.14f},
         pal::kStone);
    Part(p_root, "Reed", Primitive::Cone, {-0.32f, 0.18f, -0.25f}, {0.08f, 0.32f, 0.08f},
         pal::kLeaf);
}

// Props ----------------------------------------------------------------------------------------

// The player base: a concrete pad with a flag and a sandbag arc behind it. Low, so that the
// characters standing on it stay in sight.
void BuildBaseProp(SceneObject& p_root) {
    Part(p_root, "Pad", Primitive::Box, {0, 0.02f, 0}, {0.98f, 0.04f, 0.98f},
         {0.62f, 0.62f, 0.6f, 1});
    Part(p_root, "Ring", Primitive::Cylinder, {0, 0.045f, 0}, {0.7f, 0.01f, 0.7f},
         {0.2f, 0.55f, 0.85f, 1});
    // Each bag is an empty pivot at the pad's centre, turned by -60, -30, 0, 30 or 60 degrees, and
    // its sack sits 0.42 out from it. Turning the pivot carries the sack along an arc; turning the
    // sack itself would only spin it on the spot.
    for (int i = 0; i < 5; ++i) {
        SceneObject& bag = p_root.CreateChild("Bag");
        bag.GetTransform().localRotation = Yaw(-60.0f + 30.0f * i);
        Part(bag, "Sack", Primitive::Sphere, {0, 0.08f, -0.42f}, {0.26f, 0.15f, 0.14f},
             pal::kKhaki);
    }
    Part(p_root, "Pole", Primitive::Cylinder, {0.4f, 0.55f, 0.4f}, {0.04f, 1.1f, 0.04f},
         pal::kSteel);
    Part(p_root, "Flag", Primitive::Box, {0.54f, 0.98f, 0.4f}, {0.26f, 0.18f, 0.02f},
         {0.2f, 0.55f, 0.85f, 1});
}

// Where zombies come out: a dark pit with a red glow and a broken gravestone.
void BuildSpawnProp(SceneObject& p_root) {
    // Three discs of equal thickness with centres at 0.01, 0.025 and 0.035: each narrower one lies
    // higher than the wider one before it, so all three stay visible as rings.
    Part(p_root, "Crater", Primitive::Cylinder, {0, 0.01f, 0}, {0.92f, 0.02f, 0.92f},
         {0.2f, 0.15f, 0.12f, 1});
    Part(p_root, "Glow", Primitive::Cylinder, {0, 0.025f, 0}, {0.6f, 0.02f, 0.6f},
         {0.7f, 0.12f, 0.1f, 1});
    Part(p_root, "Hole", Primitive::Cylinder, {0, 0.035f, 0}, {0.4f, 0.02f, 0.4f},
         {0.05f, 0.04f, 0.04f, 1});
    SceneObject& stone = Part(p_root, "Grave", Primitive::Box, {-0.3f, 0.2f, -0.32f},
                              {0.22f, 0.4f, 0.08f}, pal::kStone);
    stone.GetTransform().localRotation = glm::angleAxis(glm::radians(12.0f), glm::vec3(0, 0, 1));
}

// A flat square a designer sees on a marker or a tile; switched off in play.
void EditorQuad(SceneObject& p_object, Color p_color) {
    auto& quad = p_object.AddComponent<platform::MeshRenderer>();
    quad.primitive = Primitive::Quad;
    quad.color = p_color;
    p_object.AddComponent<game::RendererDisabler>();
}

// p_at is in the parent's space: a marker placed at (0, 0.03, 0) under a tile sits just above that
// tile, wherever the tile is.
SceneObject& Place(SceneObject& p_parent, std::string p_name, glm::vec3 p_at) {
    SceneObject& object = p_parent.CreateChild(std::move(p_name));
    object.GetTransform().localPosition = p_at;
    return object;
}

// The column comes first: "GridTile", 3, 5 gives "GridTile_3_5". As a cell has one marker at most,
// the names also tell the tiles of one kind apart.
std::string CellName(const char* p_kind, int p_column, int p_row) {
    return std::string(p_kind) + "_" + std::to_string(p_column) + "_" + std::to_string(p_row);
}

// The turn is set on the model, replacing its own, and the parent keeps its rotation. A path with
// no prefab is logged and leaves the parent empty, so one missing model does not stop the rest of
// the level from being built.
void AddModel(platform::Resources& p_resources, SceneObject& p_parent, const std::string& p_path,
              float p_yaw = 0.0f) {
    if (auto model = p_resources.BuildPrefab(p_path)) {
        model->GetTransform().localRotation = Yaw(p_yaw);
        p_parent.AddChild(std::move(model));
    } else {
        platform::Log::Error("Level template: no model \"" + p_path + "\"");
    }
}

// The ground around the grid and a scatter of trees and rocks outside it, for the margins of
// the screen. None of it has a collider: a tap off the grid finds nothing.
void BuildScenery(platform::Resources& p_resources, SceneObject& p_scenery,
                  const LevelFileData& p_data) {
    const float width = static_cast<float>(p_data.Width) * p_data.TileSize.x;
    const float depth = static_cast<float>(p_data.Height) * p_data.TileSize.z;
    const glm::vec3 centre{width * 0.5f, 0.0f, depth * 0.5f};
    // For a 10 by 8 grid with tiles of size 1 the centre is (5, 0, 4) and the ground 90 by 68. Its
    // top is at -0.08 + 0.05 = -0.03 and the verge's at -0.025 + 0.01 = -0.015, so the verge shows
    // above the ground and both stay below the tiles at 0.
    Part(p_scenery, "Ground", Primitive::Box, centre + glm::vec3(0, -0.08f, 0),
         {width + 80.0f, 0.1f, depth + 60.0f}, {0.24f, 0.29f, 0.2f, 1});
    Part(p_scenery, "Verge", Primitive::Box, centre + glm::vec3(0, -0.025f, 0),
         {width + 0.5f, 0.02f, depth + 0.5f}, {0.33f, 0.29f, 0.2f, 1});

    // Renaming a level file changes the seed and so scatters its trees and rocks anew.
    const std::uint32_t seed = Seed(p_data.name);
    constexpr int kBand = 14;  // cells around the grid that may be seen on a wide screen
    for (int row = -kBand; row < p_data.Height + kBand; ++row) {
        for (int column = -kBand; column < p_data.Width + kBand; ++column) {
            // The grid and a ring one cell wide around it stay free of decor, so that no tree or
            // rock stands against the edge. With Width 10 the columns -1 to 10 are skipped when
            // the row is in range too, and decor can stand from column -2 outwards and from column
            // 11 on.
            const bool inside =
                column >= -1 && row >= -1 && column <= p_data.Width && row <= p_data.Height;
            if (inside)
                continue;
            const std::uint32_t h = Hash(column, row, seed);
            // Remainders 0 to 8 of 100 pass, about 9 cells in 100. A 10 by 8 grid has 38 * 36 - 12
            // * 10 = 1248 cells in the band, which makes some 112 pieces.
            if (h % 100 >= 9)
                continue;
            // Model, size and turn are each taken from the hash after a different shift, since its
            // low end already decided that the cell is filled. One piece in three or so is a rock,
            // the scale runs from 0.8 to 1.05 in steps of 0.05, and the turn is 0 to 359 degrees.
            const char* model = (h >> 8) % 3 == 0 ? "Obstacles/Rock" : "Obstacles/Tree";
            SceneObject& spot = Place(p_scenery, "Decor", p_data.CellCentre(column, row));
            spot.GetTransform().localScale =
                glm::vec3(0.8f + 0.05f * static_cast<float>((h >> 12) % 6));
            AddModel(p_resources, spot, model, static_cast<float>((h >> 16) % 360));
        }
    }
}

}  // namespace

void RegisterLevelParts(platform::Resources& p_resources) {
    // A cell template that is already registered is left as it is.
    if (!p_resources.HasPrefab(game::CellGrid::kDefaultCellTemplate))
        game::RegisterCellTemplate(p_resources);
    p_resources.RegisterPrefab(kLevelCellGrid,
                               [](SceneObject& p_root) { p_root.AddComponent<game::CellGrid>(); });
    p_resources.RegisterPrefab(kGridTile, [](SceneObject& p_root) {
        p_root.AddComponent<game::GridCellEditorController>();
        EditorQuad(p_root, {0.4f, 0.5f, 0.35f, 1});
    });
    // The rock is looked up when a blocker tile is built, not now, which is why this may stand
    // before the registration of the rock itself.
    p_resources.RegisterPrefab(kBlockerTile, [](SceneObject& p_root) {
        AddModel(p_root.GetEngine().GetResources(), p_root, std::string(kObstaclesFolder) + "Rock");
    });
    // The part after the folder is the name a legend uses: {"Obstacle": "Car"} finds
    // "Obstacles/Car". An obstacle model that is not registered when the files are read makes
    // ParseLevelFile refuse each level that names it.
    p_resources.RegisterPrefab("Obstacles/Rock", BuildRock);
    p_resources.RegisterPrefab("Obstacles/Tree", BuildTree);
    p_resources.RegisterPrefab("Obstacles/Car", BuildCar);
    p_resources.RegisterPrefab("Obstacles/Ruin", BuildRuin);
    p_resources.RegisterPrefab("Obstacles/Pond", BuildPond);
    p_resources.RegisterPrefab("Props/PlayerBase", BuildBaseProp);
    p_resources.RegisterPrefab("Props/SpawnPoint", BuildSpawnProp);
}

// p_data must have passed ParseLevelFile: the sizes and marker cells are used here without another
// check. The parameters take the names of the tile prefabs and pointers to the two holders, which
// are children of p_root and so belong to the same level.
void BuildLevelTemplate(SceneObject& p_root, const LevelFileData& p_data) {
    platform::Resources& resources = p_root.GetEngine().GetResources();
    auto& level = p_root.AddComponent<game::Level>();
    level.TileSize = p_data.TileSize;
    level.Width = p_data.Width;
    level.Height = p_data.Height;
    auto& parameters = p_root.AddComponent<game::LevelParameters>();
    parameters.GridTileTemplate = kGridTile;
    parameters.BlockerTileTemplate = kBlockerTile;
    parameters.CellGrid = kLevelCellGrid;

    SceneObject& gridHolder = p_root.CreateChild("GridHolder");
    parameters.GridHolder = &gridHolder;
    // Every cell gets a tile, also those under obstacles and markers. The factor 0.95 leaves a gap
    // between neighbours, 0.05 wide for tiles of size 1, so that the grid can be seen.
    for (int row = 0; row < p_data.Height; ++row) {
        for (int column = 0; column < p_data.Width; ++column) {
            if (auto tile = resources.BuildPrefab(kGridTile)) {
                tile->SetName(CellName("GridTile", column, row));
                tile->GetTransform().localPosition = p_data.CellCentre(column, row);
                tile->GetTransform().localScale = p_data.TileSize * 0.95f;
                gridHolder.AddChild(std::move(tile));
            }
        }
    }

    SceneObject& blockerHolder = p_root.CreateChild("BlockerHolder");
    parameters.BlockerHolder = &blockerHolder;
    SceneObject& scenery = p_root.CreateChild("Scenery");
    BuildScenery(resources, scenery, p_data);
    for (const LevelFileData::Marker& obstacle : p_data.obstacles) {
        const glm::vec3 at = p_data.CellCentre(obstacle.column, obstacle.row);
        const std::string model = kObstaclesFolder + obstacle.model;
        // One of 0, 90, 180 or 270 degrees. The seed is fixed instead of taken from the name, so
        // an obstacle on a given cell has the same turn in every level. Both copies below share
        // this yaw and position, so the one seen matches the one that counts.
        const float yaw = static_cast<float>(Hash(obstacle.column, obstacle.row, 7u) % 4) * 90.0f;
        // The tile counts for the grid only with its model below it; the holder is hidden in
        // play, so the scenery carries the model that is seen.
        AddModel(resources,
                 Place(blockerHolder, CellName("Obstacle", obstacle.column, obstacle.row), at),
                 model, yaw);
        AddModel(
            resources,
            Place(scenery, CellName(obstacle.model.c_str(), obstacle.column, obstacle.row), at),
            model, yaw);
    }

    const glm::vec3 baseAt = p_data.CellCentre(p_data.base.column, p_data.base.row);
    SceneObject& base = Place(p_root, "PlayerBase", baseAt);
    base.AddComponent<game::TilePlayerBase>();
    AddModel(resources, base, "Props/PlayerBase");

    for (const LevelFileData::Marker& spawn : p_data.spawns) {
        // Spawn 2 at column 3, row 7 is named "Spawn2_3_7". The joined string lives until the
        // whole statement ends, so its c_str() is still valid inside CellName.
        SceneObject& tile = Place(
            p_root, CellName(("Spawn" + std::to_string(spawn.id)).c_str(), spawn.column, spawn.row),
            p_data.CellCentre(spawn.column, spawn.row));
        tile.AddComponent<game::TileSpawn>().SpawnId = spawn.id;
        // Raised by 0.03 so that the marker does not lie in the same plane as the grid tile's own
        // quad at height 0.
        EditorQuad(Place(tile, "Marker", glm::vec3(0, 0.03f, 0)), {0.85f, 0.15f, 0.1f, 1});
        AddModel(resources, tile, "Props/SpawnPoint");
    }
    for (const LevelFileData::Marker& slot : p_data.towerSlots) {
        SceneObject& tile = Place(p_root, CellName("TowerSlot", slot.column, slot.row),
                                  p_data.CellCentre(slot.column, slot.row));
        // Unlike the base and the spawns, tower slots and resources get no model here, just the
        // component and the designers' marker.
        tile.AddComponent<game::TileTowerSlot>();
        EditorQuad(Place(tile, "Marker", glm::vec3(0, 0.03f, 0)), {0.95f, 0.8f, 0.1f, 1});
    }
    for (const LevelFileData::Marker& resource : p_data.resources) {
        SceneObject& tile = Place(p_root, CellName("Resource", resource.column, resource.row),
                                  p_data.CellCentre(resource.column, resource.row));
        tile.AddComponent<game::TileResource>().Id = resource.id;
        EditorQuad(Place(tile, "Marker", glm::vec3(0, 0.03f, 0)), {0.3f, 0.75f, 0.3f, 1});
    }
}

// Gives one result per file, good or bad, so that a caller can report each error and still use the
// other levels. A missing folder gives an empty list and no error. The extension has to be ".json"
// in lower case.
std::vector<LevelFileResult> ReadLevelFiles(const platform::Resources& p_resources) {
    std::vector<LevelFileResult> results;
    const std::filesystem::path folder = p_resources.AssetsRoot() / kLevelFilesFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return results;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorting keeps the results and messages the same
    // from run to run. The order is that of the text, so Level10.json comes before Level2.json.
    std::sort(files.begin(), files.end());
    const ObstacleModelCheck isModel = [&](std::string_view p_model) {
        return p_resources.HasPrefab(std::string(kObstaclesFolder) + std::string(p_model));
    };
    for (const auto& file : files) {
        const std::string name = std::string(kLevelFilesFolder) + "/" + file.filename().string();
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that cannot be opened has no line to name, hence the 0. An empty file does not
        // end up here: copying nothing marks the output stream as failed, not in, so the empty
        // text goes on to ParseLevelFile, which reports it as invalid JSON.
        if (!in) {
            results.emplace_back(LevelFileError{name, 0, "cannot be read"});
            continue;
        }
        results.push_back(ParseLevelFile(name, text.str(), isModel));
    }
    return results;
}

void RegisterLevelTemplates(platform::Resources& p_resources) {
    for (LevelFileResult& result : ReadLevelFiles(p_resources)) {
        if (const auto* error = std::get_if<LevelFileError>(&result)) {
            platform::Log::Error("Level file " + error->Text() + "; the level is left out");
            continue;
        }
        // The builder outlives this loop and may run more than once, so it holds a share of the
        // data instead of a reference to result. Being const, the data is the same for each level
        // built from it.
        auto data =
            std::make_shared<const LevelFileData>(std::get<LevelFileData>(std::move(result)));
        p_resources.RegisterPrefab(
            std::string(kLevelFilesFolder) + "/" + data->name,
            [data](SceneObject& p_root) { BuildLevelTemplate(p_root, *data); });
    }
}

}  // namespace content
