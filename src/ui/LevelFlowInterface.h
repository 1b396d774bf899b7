#pragma once
// The level scene's flow on its canvas: the win, fail and pause popups, and the in-level
// screen's pause button and tutorial button.
namespace platform {
class SceneObject;
}

namespace game {

class LevelSceneBehaviour;

struct LevelFlowInterface {
    // Builds the popups as the last children of p_canvas and the buttons on the controller's
    // in-level screen (when it has one).
    static void Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller);
};

}  // namespace game
