#include "content/PreloaderScene.h"

#include <memory>
#include <string>

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "app/Game.h"
#include "app/PreloaderExtension.h"
#include "app/Root.h"
#include "app/SettingsService.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/GoogleDefinitionDownloader.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "progression/ModelsExtension.h"
#include "services/EventTrackingManager.h"
#include "services/ads/IronSourceAdsManager.h"
#include "services/notifications/DesktopNotificationsManager.h"
#include "services/payments/PaymentsExtension.h"
#include "ui/UIManager.h"

namespace content {
namespace {

template <class T>
T& AddExtension(platform::SceneObject& p_root, std::string p_name) {
    return p_root.CreateChild(std::move(p_name)).AddComponent<T>();
}

// The spreadsheet downloader when the sheets service is configured.
std::unique_ptr<game::IDefinitionDownloader> MakeDownloader(game::PreloaderExtension& p_preloader) {
    platform::Engine& engine = p_preloader.GetEngine();
    return game::GoogleDefinitionDownloader::CreateConfigured(
        engine, engine.Service<game::SettingsService>().Get());
}

// The ads with their settings, and the notifications (logged only, headless).
void AddAdsAndNotifications(platform::SceneObject& p_root, platform::Engine& p_engine) {
    const game::ServiceSettings& settings = p_engine.Service<game::SettingsService>().Get();
    auto& ads = AddExtension<game::IronSourceAdsManager>(p_root, "AdsManager");
    ads.AppKey = settings.AdsAppKey;
    ads.DevelopmentMode = settings.AdsDevelopmentMode;
    AddExtension<game::DesktopNotificationsManager>(p_root, "NotificationsManager");
}

}  // namespace

void BuildPreloaderScene(platform::Scene& p_scene) {
    // Built detached and placed at the end, so that the controller's Awake sees every
    // extension below it.
    auto root = p_scene.GetEngine().NewObject("App");
    root->AddComponent<game::Root>();
    root->AddComponent<game::AppController>();

    // One line per extension, in hierarchy order; declared dependencies reorder them (Game
    // runs after PreloaderExtension and DelayedCall wherever it sits). To add an extension,
    // add its line here and register its class in GameClasses.cpp.
    AddExtension<game::DefinitionsExtension>(*root, "DefinitionsExtension");
    AddExtension<game::LocalStoreExtension>(*root, "LocalStoreExtension");
    AddExtension<game::ModelsExtension>(*root, "ModelsExtension");
    AddExtension<game::EventTrackingManager>(*root, "EventTrackingManager");
    AddExtension<game::PaymentsExtension>(*root, "PaymentsExtension").StoreAvailable =
        p_scene.GetEngine().Service<game::SettingsService>().Get().StoreAvailable;
    AddAdsAndNotifications(*root, p_scene.GetEngine());
    AddExtension<game::DelayedCall>(*root, "DelayedCall");
    AddExtension<game::UIManager>(*root, "UIManager");
    AddExtension<game::PreloaderExtension>(*root, "PreloaderExtension")
        .SetDownloaderFactory(&MakeDownloader);
    AddExtension<game::Game>(*root, "Game");

    p_scene.AddRoot(std::move(root));
}

}  // namespace content
