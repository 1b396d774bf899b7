#pragma once
// The ad mediation service as the ads manager uses it: calls by role and the global ad events.
// The desktop service shows a full-screen ad of its own; tests put a double in its place.
#include <string>

#include "platform/Event.h"

namespace game {

class IAdService {
public:
    enum class BannerPosition { Top, Bottom };

    virtual ~IAdService() = default;

    virtual void SetUserId(const std::string& p_userId) = 0;
    // The key is the service's own business: it is never logged.
    virtual void Init(const std::string& p_appKey) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetAdaptersDebug(bool p_enabled) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowRewardedVideo(const std::string& p_placement) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& p_placement) = 0;
    virtual void LoadBanner(BannerPosition p_position, const std::string& p_placement) = 0;
    virtual void OnApplicationPause(bool p_paused) = 0;

    // Raised by the service, on the main thread.
    platform::Event<IAdService> OnRewardedVideoAdOpened;
    platform::Event<IAdService> OnRewardedVideoAdClosed;
    platform::Event<IAdService, const std::string&> OnRewardedVideoAdRewarded;    // placement
    platform::Event<IAdService, const std::string&> OnRewardedVideoAdShowFailed;  // reason
    platform::Event<IAdService, const std::string&> OnInterstitialAdLoadFailed;   // reason
    platform::Event<IAdService, const std::string&> OnInterstitialAdShowFailed;   // reason
    platform::Event<IAdService> OnInterstitialAdClosed;

protected:
    // For implementations, which the events do not know as their owner.
    void RaiseRewardedVideoOpened() { OnRewardedVideoAdOpened.Raise(); }
    void RaiseRewardedVideoClosed() { OnRewardedVideoAdClosed.Raise(); }
    void RaiseRewardedVideoRewarded(const std::string& p_placement) {
        OnRewardedVideoAdRewarded.Raise(p_placement);
    }
    void RaiseRewardedVideoShowFailed(const std::string& p_reason) {
        OnRewardedVideoAdShowFailed.Raise(p_reason);
    }
    void RaiseInterstitialLoadFailed(const std::string& p_reason) {
        OnInterstitialAdLoadFailed.Raise(p_reason);
    }
    void RaiseInterstitialShowFailed(const std::string& p_reason) {
        OnInterstitialAdShowFailed.Raise(p_reason);
    }
    void RaiseInterstitialClosed() { OnInterstitialAdClosed.Raise(); }
};

}  // namespace game
