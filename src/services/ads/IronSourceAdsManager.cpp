/*
 * Puts each ad request through one mediation service and gives the result back to the caller that
 * asked. Initialize makes or adopts the service, hands it the user id and key, and connects the
 * listeners; before that, outside development mode, shows fail. Each show builds a fresh adapter
 * that subscribes to the service's shared events, then asks the service to show. A new show
 * retires the previous adapter of the same kind, and Dispose retires both.
 */
#include "services/ads/IronSourceAdsManager.h"

#include <utility>

#include "app/AppController.h"
#include "persistence/DeviceId.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/ApplicationState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/ads/DesktopAdService.h"
#include "services/ads/IronSourceInterstitialEventAdapter.h"
#include "services/ads/IronSourceVideoRewardEventAdapter.h"

namespace game {

// Defined here because the header only forward-declares the two adapters, and unique_ptr needs
// their full types to destroy them.
IronSourceAdsManager::IronSourceAdsManager() = default;
IronSourceAdsManager::~IronSourceAdsManager() = default;

// Takes ownership. Initialize builds the desktop service only while this slot is null, and
// connects its listeners only to the service it finds then, so a later swap would leave the new
// one without them.
void IronSourceAdsManager::SetService(std::unique_ptr<IAdService> p_service) {
    _service = std::move(p_service);
}

void IronSourceAdsManager::Initialize(std::function<void()> p_onComplete,
                                      std::function<void(const std::string&)>) {
    platform::Log::Info("Initializing IronSource Ads Manager. " +
                        std::to_string(GetEngine().GetTime().frameCount));
    if (!_service)
        _service = std::make_unique<DesktopAdService>(GetEngine(), GetSceneObject());
    LocalStoreExtension* store = app() ? app()->GetExtension<LocalStoreExtension>() : nullptr;
    // Without an app or its store the id is generated, so the service has a user id before Init
    // either way.
    _service->SetUserId(store ? DeviceId::Get(*store) : DeviceId::Generate());
    _service->Init(AppKey);
    _service->ValidateIntegration();
    _service->SetAdaptersDebug(true);
    // The manager has nothing to do on these; it listens as the service expects a listener.
    _onOpened = _service->OnRewardedVideoAdOpened.Connect([] {});
    _onClosed = _service->OnRewardedVideoAdClosed.Connect([] {});
    // The lambda holds this, so the connection must not outlive the manager; Dispose cuts it.
    _onPause = GetEngine().Service<platform::ApplicationState>().OnPause.Connect(
        [this](bool p_paused) { OnApplicationPause(p_paused); });
    platform::Log::Info(std::string("IronSource initialized ") + CLASS_NAME);
    if (p_onComplete)
        p_onComplete();
}

bool IronSourceAdsManager::IsRewardedVideoAvailable() const {
    return DevelopmentMode || (_service && _service->IsRewardedVideoAvailable());
}

bool IronSourceAdsManager::IsInterstitialReady() const {
    return DevelopmentMode || (_service && _service->IsInterstitialReady());
}

void IronSourceAdsManager::ShowRewardedVideo(const std::string& p_placement,
                                             std::function<void()> p_onRewarded,
                                             std::function<void(const std::string&)> p_onFailed) {
    // The reward runs inside this call, before it returns, and p_onFailed is never used on this
    // path.
    if (DevelopmentMode) {
        if (p_onRewarded)
            p_onRewarded();
        return;
    }
    if (!_service) {
        // Asked before start-up: nothing can show the video.
        if (p_onFailed)
            p_onFailed("no ads service");
        return;
    }
    // The old adapter stops listening before the new one subscribes, so one event cannot reach two
    // callers. A callback still waiting in the old adapter is dropped without being called.
    _videoEventAdapterCache.reset();
    _videoEventAdapterCache = std::make_unique<IronSourceVideoRewardEventAdapter>(
        *_service, std::move(p_onRewarded), std::move(p_onFailed));
    // Comes after the adapter is in place: a failure raised inside this call would otherwise reach
    // nobody.
    _service->ShowRewardedVideo(p_placement);
}

// Asks twice around the load. A service that loads at once gives true in the same call; one that
// needs longer gives false now, and a later call can find the ad ready.
bool IronSourceAdsManager::PrepareInterstitial() {
    if (IsInterstitialReady())
        return true;
    if (_service)
        _service->LoadInterstitial();
    return IsInterstitialReady();
}

void IronSourceAdsManager::ShowInterstitial(const std::string& p_placement,
                                            std::function<void()> p_onClosed,
                                            std::function<void(const std::string&)> p_onFailed) {
    if (DevelopmentMode) {
        if (p_onClosed)
            p_onClosed();
        return;
    }
    // No adapter exists yet at this point, so the failure is told to the caller directly.
    if (!PrepareInterstitial() || !_service) {
        if (p_onFailed)
            p_onFailed("Interstitial ad is not ready yet.");
        return;
    }
    _interstitialEventAdapterCache.reset();
    _interstitialEventAdapterCache = std::make_unique<IronSourceInterstitialEventAdapter>(
        *_service, std::move(p_onClosed), std::move(p_onFailed));
    _service->ShowInterstitial(p_placement);
}

// Before a service is set the request is dropped, not kept for later.
void IronSourceAdsManager::ShowBanner(const std::string& p_placement,
                                      IAdService::BannerPosition p_position) {
    if (_service)
        _service->LoadBanner(p_position, p_placement);
}

void IronSourceAdsManager::OnApplicationPause(bool p_paused) {
    if (_service)
        _service->OnApplicationPause(p_paused);
}

// The service itself stays owned and usable; callers whose ad is still running hear nothing more.
void IronSourceAdsManager::Dispose() {
    _videoEventAdapterCache.reset();
    _interstitialEventAdapterCache.reset();
    _onOpened.Disconnect();
    _onClosed.Disconnect();
    _onPause.Disconnect();
}

void IronSourceAdsManager::OnDestroy() {
    Dispose();
}

}  // namespace game
