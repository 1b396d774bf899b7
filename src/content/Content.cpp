#include "content/Content.h"

#include "content/GameClasses.h"
#include "content/LevelScene.h"
#include "content/PreloaderScene.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"

namespace content {

void RegisterContent(platform::Engine& p_engine) {
    RegisterGameClasses(p_engine.Service<platform::ClassRegistry>());
    p_engine.GetScenes().RegisterScene(kBootScene, BuildPreloaderScene);
    p_engine.GetScenes().RegisterScene(kLevelScene, BuildLevelScene);
}

}  // namespace content
