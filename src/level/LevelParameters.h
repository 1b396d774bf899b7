#pragma once
// Set by the designer on the root of a level template: where its tiles are and which templates
// the level builds its grid from.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

class LevelParameters : public platform::Component {
public:
    // Holds the designer's grid tiles; hidden when the grid is generated.
    platform::Handle<platform::SceneObject> GridHolder;
    // Its children are obstacle tiles, each with a model below it; hidden when the grid is
    // generated, so the models there are for editing only.
    platform::Handle<platform::SceneObject> BlockerHolder;
    // Resource paths of the tiles an editor places.
    std::string GridTileTemplate;
    std::string BlockerTileTemplate;
    // Resource path of the object with the CellGrid component that the level instantiates.
    std::string CellGrid;
};

}  // namespace game
