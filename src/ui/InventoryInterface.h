#pragma once
// The inventory and the upgrade screen on the level scene's canvas, bound to the controller.
namespace platform {
class Resources;
class SceneObject;
}  // namespace platform

namespace game {

class LevelSceneBehaviour;

struct InventoryInterface {
    // The card element's template ("UI/CardElement"), once per engine.
    static void RegisterPrefabs(platform::Resources& p_resources);
    // Builds both screens, closed, as the last children of p_canvas and sets the controller's
    // InventoryScreen and UpgradeScreen.
    static void Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller);
};

}  // namespace game
