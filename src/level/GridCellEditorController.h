#pragma once
// Marks a designer's grid tile. It has no behaviour in the game; an editor would find tiles by it.
#include "platform/Component.h"

namespace game {

class GridCellEditorController : public platform::Component {};

}  // namespace game
