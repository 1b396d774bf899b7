/*
 * Loads the player's current level now or on the loader's ready signal; both paths end in
 * LoadCurrentLevel, which looks up the loader and models afresh.
 */
#include "content/LevelSceneStarter.h"

#include "app/AppController.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progression/ModelsExtension.h"

namespace content {

void LevelSceneStarter::Start() {
    game::LevelLoader* loader = game::LevelLoader::Instance(GetEngine());
    if (loader && loader->IsReady) {
        LoadCurrentLevel();
        return;
    }
    game::LevelLoader::OnReady(GetEngine()).Add(*this, [this] { LoadCurrentLevel(); });
}

void LevelSceneStarter::LoadCurrentLevel() {
    game::LevelLoader* loader = game::LevelLoader::Instance(GetEngine());
    game::AppController* controller = game::AppController::instance();
    auto* models = controller ? controller->GetExtension<game::ModelsExtension>() : nullptr;
    // If the loader already has a level it is kept, so a repeated call changes nothing.
    if (!loader || !models || loader->Level())
        return;
    loader->Load(models->Level.CurrentLevel);
}

}  // namespace content
