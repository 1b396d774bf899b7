/*
 * Hands the engine the game's classes, prefabs and scenes under the names used to load them.
 * Nothing is loaded here, so it must run before the first scene is requested.
 */
#include "content/Content.h"

#include "content/BuildingPrefabs.h"
#include "content/CharacterPrefabs.h"
#include "content/EnemyPrefabs.h"
#include "content/GameClasses.h"
#include "content/LevelScene.h"
#include "content/LevelTemplate.h"
#include "content/PreloaderScene.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"

namespace content {

void RegisterContent(platform::Engine& p_engine) {
    RegisterGameClasses(p_engine.Service<platform::ClassRegistry>());
    platform::Resources& resources = p_engine.GetResources();
    RegisterBuildingPrefabs(resources);
    RegisterCharacterPrefabs(resources);
    RegisterEnemyPrefabs(resources);
    RegisterLevelParts(resources);
    RegisterLevelTemplates(resources);
    // These scenes can rely on the classes and prefabs registered above.
    p_engine.GetScenes().RegisterScene(kBootScene, BuildPreloaderScene);
    p_engine.GetScenes().RegisterScene(kLevelScene, BuildLevelScene);
}

}  // namespace content
