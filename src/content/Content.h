#pragma once
// Everything the engine loads by name: the game's classes, its scenes and its prefabs.
// main and the boot tests both start the game with RegisterContent, then load kBootScene.
namespace platform {
class Engine;
}

namespace content {

inline constexpr const char* kBootScene = "PreloaderScene";
inline constexpr const char* kLevelScene = "LevelScene";

void RegisterContent(platform::Engine& p_engine);

}  // namespace content
