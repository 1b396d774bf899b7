#pragma once
// The bars' layer and its three widget templates: the health bar ("UI/TargetHpProgressBar"),
// the build bar ("UI/BuildProgressBar") and the free-slot marker ("UI/FreeSlotIcon"). Nothing
// of them catches presses: a tap on a bar reaches the world behind it.
namespace platform {
class Resources;
class SceneObject;
}  // namespace platform

namespace game {

class ProgressBars;

struct ProgressBarPrefabs {
    // Registers the templates that are not registered yet.
    static void Register(platform::Resources& p_resources);
    // The layer, filling p_canvas, as its last child so far.
    static ProgressBars& BuildLayer(platform::SceneObject& p_canvas);
};

}  // namespace game
