#pragma once
// The shop screen and the chest popup as the level scene lays them out: the packs and chests
// tabs with their tiles, and the popup of the cards a chest gave.
namespace platform {
class SceneObject;
}

namespace game {

class LevelSceneBehaviour;

struct ShopInterface {
    // Builds both under p_canvas, closed and inactive, and gives them to p_controller.
    static void Build(platform::SceneObject& p_canvas, LevelSceneBehaviour& p_controller);
};

}  // namespace game
