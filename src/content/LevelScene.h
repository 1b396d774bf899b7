#pragma once
namespace platform {
class Scene;
}

namespace content {

// The level scene, loaded on top of the preloader once the application is initialised.
void BuildLevelScene(platform::Scene& p_scene);

}  // namespace content
