#pragma once
// The ads extension over the mediation service: one one-shot adapter per ad shown turns the
// service's global events into that caller's callbacks. Without a service given before start-up
// it uses the desktop ad service. In development mode ads reward or close at once and the
// service is never asked.
#include <functional>
#include <memory>
#include <string>

#include "platform/Event.h"
#include "services/ads/AbstractAdsManager.h"
#include "services/ads/IAdService.h"

namespace game {

class IronSourceInterstitialEventAdapter;
class IronSourceVideoRewardEventAdapter;

class IronSourceAdsManager : public AbstractAdsManager {
public:
    static constexpr const char* CLASS_NAME = "IronSourceAdsManager";

    IronSourceAdsManager();
    ~IronSourceAdsManager() override;

    // The mediation service's application key; from the settings at start-up, never logged.
    std::string AppKey;
    // Rewards and closes ads at once without the service; from the settings at start-up.
    bool DevelopmentMode = false;

    // Before Initialize: the service to use (tests); otherwise the desktop ad service.
    void SetService(std::unique_ptr<IAdService> p_service);
    IAdService* Service() const { return _service.get(); }

    // Starts the service and completes at once; never fails.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    bool IsRewardedVideoAvailable() const;
    bool IsInterstitialReady() const;

    void ShowRewardedVideo(const std::string& p_placement, std::function<void()> p_onRewarded,
                           std::function<void(const std::string&)> p_onFailed) override;
    bool PrepareInterstitial() override;
    void ShowInterstitial(const std::string& p_placement, std::function<void()> p_onClosed,
                          std::function<void(const std::string&)> p_onFailed) override;
    void ShowBanner(const std::string& p_placement, IAdService::BannerPosition p_position);

    // Retires both adapters and stops listening to the service and the application.
    void Dispose();
    void OnDestroy() override;

private:
    void OnApplicationPause(bool p_paused);

    std::unique_ptr<IAdService> _service;
    std::unique_ptr<IronSourceVideoRewardEventAdapter> _videoEventAdapterCache;
    std::unique_ptr<IronSourceInterstitialEventAdapter> _interstitialEventAdapterCache;
    platform::ScopedConnection _onOpened, _onClosed, _onPause;
};

}  // namespace game
