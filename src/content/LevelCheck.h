#pragma once
// The designers' check of the level files (part of zombie-defense --check-assets): every file
// reads; every level of the Level sheet has its file; every resource id has a Resource row and
// every spawn id its waves send to is on the map; every cell is on screen and clear of the
// interface at 16:9 and at 4:3; every resource, tower slot and spawn point can be reached from
// the base, even with a tower on every slot.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/LevelFile.h"

namespace platform {
class Resources;
}

namespace content {

// The window sizes a level must fit: 16:9 and 4:3.
inline constexpr glm::vec2 kCheckedScreens[] = {{1920.0f, 1080.0f}, {1440.0f, 1080.0f}};

std::vector<std::string> CheckLevelAssets(const platform::Resources& p_resources);

// The cells of a level that the camera, framed on its base, shows off the screen or under the
// interface in a window of p_window pixels, as "(column, row)"; empty when all are clear.
std::vector<std::string> FindCellsOffScreen(const LevelFileData& p_data, glm::vec2 p_window);

// The markers that cannot be reached from the base, each described with its file line.
// Characters walk on open ground and spawn cells; a marker counts as reached when it or an
// orthogonal neighbour is, and the check holds with a tower built on every slot.
std::vector<std::string> FindUnreachableMarkers(const LevelFileData& p_data);

}  // namespace content
