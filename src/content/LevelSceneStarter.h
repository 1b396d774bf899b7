#pragma once
// Until the home screen picks levels, the level scene opens on the player's current level:
// when this component starts it loads that level through the level loader, at once if the
// loader has started, else as soon as it does.
#include "platform/Component.h"

namespace content {

class LevelSceneStarter : public platform::Component {
public:
    void Start() override;

private:
    void LoadCurrentLevel();
};

}  // namespace content
