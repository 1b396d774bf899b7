#pragma once
// The in-level screen: it only switches itself on and refreshes the resource panel.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

class LevelResources;

class GameScreen : public platform::Component {
public:
    platform::Handle<game::LevelResources> LevelResources;

    // Shows the screen and binds the resource panel's counters.
    void Draw();
};

}  // namespace game
