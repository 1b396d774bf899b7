#pragma once
// The home screen as the level scene lays it out: the level row in a clipped scroll view over
// the backdrop, and the currencies panel beside it (given to the controller as its Currencies).
namespace platform {
class Resources;
class SceneObject;
}  // namespace platform

namespace game {

class HomeScreen;
class LevelSceneBehaviour;

struct HomeInterface {
    // Builds both under p_canvas, the home screen closed and its object inactive.
    static HomeScreen& Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller);
    // Registers the level icon's template (HomeScreen::kDefaultIconTemplate).
    static void RegisterPrefabs(platform::Resources& p_resources);
};

}  // namespace game
