/*
 * Checks the level files for faults that would only show in play, and reports them as lines of
 * text. CheckLevelAssets drives it: it reads the files, loads the sheets, collects which spawn
 * points the waves use, and then checks each readable level. Two checks need the level data alone:
 * one projects the cells through a camera, the other floods the map from the base. The sheet
 * comparisons are left out when the tables fail to load. An empty result means that nothing was
 * found.
 */
#include "content/LevelCheck.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "content/LevelTemplate.h"
#include "content/LevelView.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"

namespace content {
namespace {

std::string CellText(int p_column, int p_row) {
    return "(" + std::to_string(p_column) + ", " + std::to_string(p_row) + ")";
}

std::string At(const LevelFileData& p_data, int p_line) {
    return std::string(kLevelFilesFolder) + "/" + p_data.name + ".json" +
           (p_line > 0 ? ":" + std::to_string(p_line) : std::string());
}

// Spawn ids that the waves of one Level row send groups to.
std::set<int> WaveSpawnIds(const game::DefinitionsExtension& p_sheets, int p_levelId) {
    std::set<int> ids;
    std::vector<int> waves;
    for (int n = 1; n <= game::Columns::LEVEL_WAVES; ++n) {
        // The wave columns count from 1, and the first cell that is empty, not a number or 0 ends
        // the list. With 4, 0, 7 only wave 4 is taken.
        const auto wave =
            game::ParseInt(p_sheets.Level.GetValue(p_levelId, "Wave Number " + std::to_string(n)));
        if (!wave || *wave == 0)
            break;
        waves.push_back(*wave);
    }
    // Read on its own, so it counts even when the list above stopped early. If it repeats a wave
    // already listed, the set of ids absorbs the duplicate.
    if (auto repeating =
            game::ParseInt(p_sheets.Level.GetValue(p_levelId, game::Columns::RepeatingWave));
        repeating && *repeating != 0)
        waves.push_back(*repeating);
    for (int wave : waves) {
        for (int slot = 1; slot <= game::Columns::WAVE_SLOTS; ++slot) {
            const auto group = game::ParseInt(
                p_sheets.EnemyWave.GetValue(wave, "EnemyGroup " + std::to_string(slot)));
            const auto spawn =
                game::ParseInt(p_sheets.EnemyWave.GetValue(wave, "Spawn " + std::to_string(slot)));
            // A slot counts only when group and spawn are both non-zero numbers. Unlike the wave
            // list, a blank slot does not end the scan, so later slots still count.
            if (group && spawn && *group != 0 && *spawn != 0)
                ids.insert(*spawn);
        }
    }
    return ids;
}

}  // namespace

// Returns the cells, row by row, that do not lie wholly inside the play area when the camera is
// framed on the base. A cell needs all four ground corners inside, so one that is partly covered
// is listed as well.
std::vector<std::string> FindCellsOffScreen(const LevelFileData& p_data, glm::vec2 p_window) {
    // The real camera, in an engine of its own, with the window's size.
    platform::Engine engine;
    engine.GetInput().screenWidth = static_cast<int>(p_window.x);
    engine.GetInput().screenHeight = static_cast<int>(p_window.y);
    platform::SceneObject& object = engine.CreateObject("Camera");
    auto& camera = object.AddComponent<platform::Camera>();
    camera.fieldOfView = LevelView::kFieldOfView;
    camera.nearClipPlane = LevelView::kNearClip;
    camera.farClipPlane = LevelView::kFarClip;
    object.GetTransform().localRotation = LevelView::Rotation();
    std::vector<std::string> cells;
    {
        platform::LogCapture quiet;  // a horizontal camera is reported as every cell off screen
        // Without a usable framing there is nothing to project, so a single entry stands for the
        // whole grid and the caller still sees a non-empty result.
        if (!game::LevelLoader::FrameCamera(object,
                                            p_data.CellCentre(p_data.base.column, p_data.base.row)))
            return {"every cell"};
    }
    const glm::vec4 area = LevelView::PlayArea(p_window);
    const glm::vec3 tile = p_data.TileSize;
    for (int row = 0; row < p_data.Height; ++row) {
        for (int column = 0; column < p_data.Width; ++column) {
            bool clear = true;
            for (int corner = 0; corner < 4 && clear; ++corner) {
                // The corner number splits into a column step (corner % 2) and a row step (corner
                // / 2): 0 to 3 give (0,0), (1,0), (0,1), (1,1). Cell (2, 3) thus spans x from 2 to
                // 3 tiles and z from 3 to 4.
                const glm::vec3 world{(column + corner % 2) * tile.x, 0.0f,
                                      (row + corner / 2) * tile.z};
                const glm::vec3 v = camera.WorldToViewportPoint(world);
                // Depth is tested first because a point behind the camera can still project to x
                // and y within the area. The area holds its lower bounds in x and y, its upper
                // bounds in z and w.
                clear =
                    v.z > 0.0f && v.x >= area.x && v.y >= area.y && v.x <= area.z && v.y <= area.w;
            }
            if (!clear)
                cells.push_back(CellText(column, row));
        }
    }
    return cells;
}

// Floods the map breadth first from the base, in four directions without diagonals, then reports
// the markers that the flood did not get to. Markers must lie inside the grid, since their cells
// are looked up without a bounds check.
std::vector<std::string> FindUnreachableMarkers(const LevelFileData& p_data) {
    const int width = p_data.Width;
    const int height = p_data.Height;
    // What a character may walk on: open ground and spawn cells. Slots count as built towers.
    std::vector<char> open(static_cast<std::size_t>(width) * height, 1);
    auto index = [&](int p_column, int p_row) {
        // Row by row: in a grid 10 wide, column 3 of row 2 is entry 23.
        return static_cast<std::size_t>(p_row) * width + p_column;
    };
    for (const auto* list : {&p_data.obstacles, &p_data.resources, &p_data.towerSlots}) {
        for (const LevelFileData::Marker& marker : *list)
            open[index(marker.column, marker.row)] = 0;
    }
    std::vector<char> reached(open.size(), 0);
    std::deque<std::pair<int, int>> queue{{p_data.base.column, p_data.base.row}};
    reached[index(p_data.base.column, p_data.base.row)] = 1;
    constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    while (!queue.empty()) {
        const auto [column, row] = queue.front();
        queue.pop_front();
        for (const auto& step : kSteps) {
            const int c = column + step[0];
            const int r = row + step[1];
            // The bounds have to be tested before either lookup, as index would turn column -1
            // into a cell of the previous row.
            if (c < 0 || r < 0 || c >= width || r >= height || reached[index(c, r)] ||
                !open[index(c, r)])
                continue;
            // Marked when queued, not when taken out, so no cell enters the queue twice.
            reached[index(c, r)] = 1;
            queue.emplace_back(c, r);
        }
    }
    // Slots and resources were closed above, so the flood never enters their own cells. They count
    // as reachable when one of the four neighbours was reached.
    auto nextToReached = [&](const LevelFileData::Marker& p_marker) {
        for (const auto& step : kSteps) {
            const int c = p_marker.column + step[0];
            const int r = p_marker.row + step[1];
            if (c >= 0 && r >= 0 && c < width && r < height && reached[index(c, r)])
                return true;
        }
        return false;
    };
    std::vector<std::string> problems;
    auto report = [&](const LevelFileData::Marker& p_marker, const std::string& p_what) {
        problems.push_back(At(p_data, p_marker.line) + ": the " + p_what + " at " +
                           CellText(p_marker.column, p_marker.row) +
                           " cannot be reached from the base");
    };
    for (const LevelFileData::Marker& spawn : p_data.spawns) {
        // A spawn cell is walked on, so it must itself be reached; a reached neighbour is not
        // enough.
        if (!reached[index(spawn.column, spawn.row)])
            report(spawn, "spawn point " + std::to_string(spawn.id));
    }
    for (const LevelFileData::Marker& slot : p_data.towerSlots) {
        if (!nextToReached(slot))
            report(slot, "tower slot");
    }
    for (const LevelFileData::Marker& resource : p_data.resources) {
        if (!nextToReached(resource))
            report(resource, "resource");
    }
    return problems;
}

std::vector<std::string> CheckLevelAssets(const platform::Resources& p_resources) {
    std::vector<std::string> problems;
    // The obstacle models the files may name.
    platform::Engine scratch(platform::EngineOptions{p_resources.AssetsRoot(), {}, 1, true});
    // Has to come before the files are read, because the obstacle models they name are looked up
    // in these resources.
    RegisterLevelParts(scratch.GetResources());
    std::map<std::string, LevelFileData> levels;
    for (LevelFileResult& result : ReadLevelFiles(scratch.GetResources())) {
        if (const auto* error = std::get_if<LevelFileError>(&result)) {
            problems.push_back(error->Text());
            continue;
        }
        LevelFileData data = std::get<LevelFileData>(std::move(result));
        // The name is copied out first, since data is moved into the map in the same call that
        // needs the key.
        std::string name = data.name;
        levels.emplace(std::move(name), std::move(data));
    }

    // The sheets' own problems are the sheet check's; without them only the layout is checked.
    game::DefinitionsExtension sheets;
    std::optional<std::string> sheetError;
    {
        platform::LogCapture quiet;
        sheetError = sheets.LoadTables(p_resources);
    }
    std::map<std::string, std::set<int>> spawnIdsByModel;
    if (!sheetError) {
        for (int id : sheets.Level.GetKeys()) {
            const std::string model = sheets.Level.GetValue(id, game::Columns::Model);
            if (levels.count(model) == 0) {
                // Also reported when the file exists but failed to read, in addition to that
                // file's own error.
                problems.push_back("Level sheet, level " + std::to_string(id) +
                                   ": no readable level file " + kLevelFilesFolder + "/" + model +
                                   ".json");
                continue;
            }
            platform::LogCapture quiet;
            // Several Level rows may share one model, so their spawn ids are merged and the map
            // must offer all of them.
            spawnIdsByModel[model].merge(WaveSpawnIds(sheets, id));
        }
    }

    for (const auto& [name, data] : levels) {
        if (!sheetError) {
            for (const LevelFileData::Marker& resource : data.resources) {
                if (!sheets.Resource.HasRow(resource.id)) {
                    problems.push_back(At(data, resource.line) + ": the resource id " +
                                       std::to_string(resource.id) +
                                       " has no row in the Resource sheet");
                }
            }
            std::set<int> onMap;
            for (const LevelFileData::Marker& spawn : data.spawns)
                onMap.insert(spawn.id);
            // A level that no row uses gets an empty set here and passes. Only missing spawn
            // points are reported, not ones on the map that no wave uses.
            for (int id : spawnIdsByModel[name]) {
                if (onMap.count(id) == 0) {
                    problems.push_back(At(data, 0) + ": the waves send zombies to spawn point " +
                                       std::to_string(id) + ", which is not on the map");
                }
            }
        }
        for (glm::vec2 window : kCheckedScreens) {
            const std::vector<std::string> off = FindCellsOffScreen(data, window);
            // One problem for each window size, with the count and the first cell, rather than a
            // line for every cell.
            if (!off.empty()) {
                problems.push_back(At(data, 0) + ": at " + std::to_string(int(window.x)) + "x" +
                                   std::to_string(int(window.y)) + ", " +
                                   std::to_string(off.size()) +
                                   " cells lie off the screen or under the interface, the "
                                   "first " +
                                   off.front());
            }
        }
        for (std::string& problem : FindUnreachableMarkers(data))
            problems.push_back(std::move(problem));
    }
    return problems;
}

}  // namespace content
