#pragma once
// Level templates: the designers' level files turned into the prefabs "Levels/<Name>" that the
// level loader instantiates, with the obstacle models and the props they are dressed with.
#include <vector>

#include "content/LevelFile.h"

namespace platform {
class Resources;
class SceneObject;
}  // namespace platform

namespace content {

inline constexpr const char* kLevelFilesFolder = "Levels";
inline constexpr const char* kObstaclesFolder = "Obstacles/";
inline constexpr const char* kLevelCellGrid = "Levels/CellGrid";
inline constexpr const char* kGridTile = "Levels/GridTile";
inline constexpr const char* kBlockerTile = "Levels/BlockerTile";

// The cell template and grid, the editing tiles, the obstacle models ("Obstacles/Rock", ...)
// and the props of the base and the spawn points.
void RegisterLevelParts(platform::Resources& p_resources);

// Fills p_root with a level template: Level and LevelParameters on it, the grid tiles under
// GridHolder, each obstacle under BlockerHolder with its model, the markers, and the scenery
// that is seen in play. Needs RegisterLevelParts.
void BuildLevelTemplate(platform::SceneObject& p_root, const LevelFileData& p_data);

// Every "*.json" of the assets' Levels folder, read, in name order.
std::vector<LevelFileResult> ReadLevelFiles(const platform::Resources& p_resources);

// Registers each readable level file as "Levels/<Name>"; each file that is not is logged as an
// error naming the file and the line, and gives no template.
void RegisterLevelTemplates(platform::Resources& p_resources);

}  // namespace content
