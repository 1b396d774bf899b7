#include "app/Game.h"

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {

void Game::Initialize(std::function<void()> p_onComplete, std::function<void(const std::string&)>) {
    p_onComplete();
    if (!Cache)
        Cache.emplace();
    DelayedCall* delayedCall = app() ? app()->GetExtension<DelayedCall>() : nullptr;
    if (!delayedCall) {
        platform::Log::Error("Game: no DelayedCall to unload PreloaderScene with");
        return;
    }
    platform::Engine* engine = &GetEngine();
    // The task lives in the DelayedCall, which goes with the engine, so engine outlives it.
    delayedCall->To([engine] { engine->GetScenes().UnloadSceneAsync("PreloaderScene"); }, 1.0f);
}

}  // namespace game
