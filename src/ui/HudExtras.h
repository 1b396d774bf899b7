#pragma once
// The HUD's additions to the level scene's canvas: the speed button and the wave line on the
// in-level screen, the tutorial popup and the developer's id list.
namespace platform {
class SceneObject;
}

namespace game {

class LevelSceneBehaviour;

struct HudExtras {
    // Call after the in-level screen and the build menus exist, so the popups come above them.
    static void Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller);
};

}  // namespace game
