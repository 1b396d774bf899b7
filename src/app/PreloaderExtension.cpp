/*
 * Reports its own start-up as complete at once, then waits for the controller's OnInitialized
 * event to load "LevelScene". The downloader comes from the injected factory and may be null, so
 * it is tested before its events are used.
 */
#include "app/PreloaderExtension.h"

#include "app/AppController.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {

const std::vector<std::string> PreloaderExtension::DefinitionsToDownload = {
    "Tower", "Enemies",   "Character", "Chests",   "CoinsPacks", "EnemyGroup",
    "Level", "EnemyWave", "Enemy",     "Blockers", "Resource",   "Cards"};

void PreloaderExtension::Initialize(std::function<void()> p_onComplete,
                                    std::function<void(const std::string&)>) {
    p_onComplete();
    if (AppController* controller = app()) {
        controller->OnInitialized.Add(this, &PreloaderExtension::OnAppInitialized);
    } else {
        platform::Log::Error("PreloaderExtension: no AppController to wait for");
    }
    _definitionsDownloader = CreateDownloader();
}

// Calling an empty std::function would throw, so a missing factory yields null instead.
std::unique_ptr<IDefinitionDownloader> PreloaderExtension::CreateDownloader() {
    return _downloaderFactory ? _downloaderFactory(*this) : nullptr;
}

void PreloaderExtension::OnAppInitialized() {
    GetEngine().GetScenes().LoadSceneAdditive("LevelScene");
    // Unsubscribing here means that a later raise of the event does not add "LevelScene" a second
    // time.
    if (AppController* controller = app())
        controller->OnInitialized.Remove(this, &PreloaderExtension::OnAppInitialized);
    // Null when no factory was set or when the factory returned none.
    if (_definitionsDownloader) {
        // The game plays on the shipped tables: these handlers do nothing on purpose.
        _definitionsDownloader->OnDownloadedEvent().Add(
            *this, [](const std::string&, const std::string&) {});
        _definitionsDownloader->OnAllDownloadedEvent().Add(*this, [] {});
        _definitionsDownloader->OnDefinitionDownloadFailedEvent().Add(*this, [] {});
    }
}

}  // namespace game
