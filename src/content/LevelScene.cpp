#include "content/LevelScene.h"

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace content {

void BuildLevelScene(platform::Scene& p_scene) {
    // Placeholder until the level scene's screens and controller exist.
    p_scene.CreateRoot("Level");
}

}  // namespace content
