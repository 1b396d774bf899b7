#pragma once
// The cell prefab every grid cell is instantiated from.
#include "platform/Resources.h"

namespace game {

// Registers "Cells/CustomSquare": a collider for pointer rays, the cell sprite, a
// "Highlighter" sprite with a border child, and the "Shield" marker (hidden until wanted).
void RegisterCellTemplate(platform::Resources& p_resources);

}  // namespace game
