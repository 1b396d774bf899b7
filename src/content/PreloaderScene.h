#pragma once
namespace platform {
class Scene;
}

namespace content {

// The application root with the controller and every extension of the game.
void BuildPreloaderScene(platform::Scene& p_scene);

}  // namespace content
