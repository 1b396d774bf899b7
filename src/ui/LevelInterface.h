#pragma once
// The level scene's interface and its controller, built in code as a scene asset would be:
// the world input area behind everything, the in-level screen (counters in the top band, character
// panels in the bottom band that content::LevelView leaves to the interface), the input blocker,
// the build menus and the removal popup, and the floating messages above all.
namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace game {

class LevelSceneBehaviour;

struct LevelInterface {
    // Builds the controller object, with the canvas below it, as a root of p_scene.
    static LevelSceneBehaviour& Build(platform::Scene& p_scene);
};

}  // namespace game
