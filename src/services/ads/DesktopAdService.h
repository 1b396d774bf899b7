#pragma once
// The ad service of the desktop, where no ad network exists: a rewarded video or an
// interstitial is the full-screen AdScreen, run for the "AdSeconds" setting in real time.
// Watched to the end, a rewarded video raises rewarded (with its placement) and then closed;
// closed early, only closed. With the "AdsAvailable" setting false or the ad's picture or
// jingle missing there is no ad, and a show fails with the reason.
#include <optional>
#include <string>

#include "platform/Handle.h"
#include "services/ads/IAdService.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

class AdScreen;

class DesktopAdService : public IAdService {
public:
    // The screen is made on first use, below p_host.
    DesktopAdService(platform::Engine& p_engine, platform::SceneObject& p_host);
    ~DesktopAdService() override;

    void SetUserId(const std::string&) override {}
    // There is no network to tell the key to, and it is not kept.
    void Init(const std::string&) override {}
    void ValidateIntegration() override;
    void SetAdaptersDebug(bool) override {}
    bool IsRewardedVideoAvailable() const override;
    bool IsInterstitialReady() const override;
    void ShowRewardedVideo(const std::string& p_placement) override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& p_placement) override;
    void LoadBanner(BannerPosition p_position, const std::string& p_placement) override;
    // The screen reads the application's state itself each frame.
    void OnApplicationPause(bool) override {}

    // Why no ad can be shown now; nothing when one can.
    std::optional<std::string> Unavailable() const;
    AdScreen* Screen() const { return _screen.Get(); }

private:
    // The screen, built when first needed; null when its host is gone.
    AdScreen* EnsureScreen();
    float Seconds() const;

    platform::Engine& _engine;
    platform::Handle<platform::SceneObject> _host;
    platform::Handle<AdScreen> _screen;
    bool _interstitialLoaded = false;
};

}  // namespace game
