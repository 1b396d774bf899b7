/*
 * Plays the role of an ad network on the desktop by showing the game's own ad screen. Each show
 * request first checks availability, then finds or builds the screen, then makes sure it is idle;
 * a failed check raises the matching failure event and stops. Once the screen plays, its two
 * callbacks are turned into the service's reward and close events. Interstitials also need a load
 * beforehand, and each load is good for one showing.
 */
#include "services/ads/DesktopAdService.h"

#include <cstdio>

#include "app/SettingsService.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "ui/AdScreen.h"

namespace game {
namespace {

// One decimal place: 5 becomes "5.0".
std::string FormatSeconds(float p_seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(p_seconds));
    return text;
}

}  // namespace

DesktopAdService::DesktopAdService(platform::Engine& p_engine, platform::SceneObject& p_host)
    : _engine(p_engine), _host(&p_host) {}

DesktopAdService::~DesktopAdService() {
    // The screen's callbacks name this service.
    if (AdScreen* screen = _screen.Get())
        screen->Stop();
}

// Only logs whether ads could be shown now; nothing is stored, and later calls check again.
void DesktopAdService::ValidateIntegration() {
    if (std::optional<std::string> reason = Unavailable())
        platform::Log::Warning("Desktop ads: " + *reason);
    else
        platform::Log::Info("Desktop ads: ready, " + FormatSeconds(Seconds()) + " s per ad");
}

// Returns the reason no ad can be shown, or nothing when one can. It is worked out afresh on each
// call, so a changed setting takes effect without a restart of the service.
std::optional<std::string> DesktopAdService::Unavailable() const {
    const ServiceSettings& settings = _engine.Service<SettingsService>().Get();
    if (!settings.AdsAvailable)
        return std::string("No ad available: ads are switched off (AdsAvailable is false)");
    const platform::Resources& resources = _engine.GetResources();
    // Both files are required, but the sound may be in either of the two formats.
    if (!resources.Resolve(std::string("Images/") + AdScreen::PICTURE, {".png"}) ||
        !resources.Resolve(std::string("Sounds/") + AdScreen::SOUND, {".wav", ".ogg"}))
        return std::string("No ad available: the ad's picture or jingle is missing");
    return std::nullopt;
}

bool DesktopAdService::IsRewardedVideoAvailable() const {
    return !Unavailable();
}

bool DesktopAdService::IsInterstitialReady() const {
    // A loaded interstitial is not ready while ads are unavailable, for example after they were
    // switched off.
    return _interstitialLoaded && !Unavailable();
}

float DesktopAdService::Seconds() const {
    return static_cast<float>(_engine.Service<SettingsService>().Get().AdSeconds);
}

AdScreen* DesktopAdService::EnsureScreen() {
    // The handle is asked each time, so a screen that has since been destroyed is built again on
    // the host.
    if (AdScreen* screen = _screen.Get())
        return screen;
    platform::SceneObject* host = _host.Get();
    // The host may be gone as well; callers have to handle the null result.
    if (!host)
        return nullptr;
    _screen = &AdScreen::Build(*host);
    return _screen.Get();
}

void DesktopAdService::ShowRewardedVideo(const std::string& p_placement) {
    if (std::optional<std::string> reason = Unavailable()) {
        RaiseRewardedVideoShowFailed(*reason);
        return;
    }
    AdScreen* screen = EnsureScreen();
    if (!screen) {
        RaiseRewardedVideoShowFailed("No ad available: nothing to show it on");
        return;
    }
    // The one screen serves both kinds of ad, so an interstitial that is playing also blocks a
    // rewarded video.
    if (screen->IsPlaying()) {
        RaiseRewardedVideoShowFailed("An ad is already showing");
        return;
    }
    // The first callback grants the reward and the second does not; both report the close. The
    // placement is captured by value because the caller's string may be gone by the time the ad
    // ends.
    screen->Play(
        Seconds(),
        [this, p_placement] {
            // The reward comes before the close, so a listener that tidies up on close has already
            // received it.
            RaiseRewardedVideoRewarded(p_placement);
            RaiseRewardedVideoClosed();
        },
        [this] { RaiseRewardedVideoClosed(); });
    RaiseRewardedVideoOpened();
}

void DesktopAdService::LoadInterstitial() {
    if (std::optional<std::string> reason = Unavailable()) {
        // A failed load also discards an interstitial loaded earlier.
        _interstitialLoaded = false;
        RaiseInterstitialLoadFailed(*reason);
        return;
    }
    // There is nothing to fetch, so loading only sets the flag; success raises no event here, and
    // callers learn of it from IsInterstitialReady.
    _interstitialLoaded = true;
}

void DesktopAdService::ShowInterstitial(const std::string&) {
    if (!_interstitialLoaded) {
        RaiseInterstitialShowFailed("No interstitial loaded");
        return;
    }
    // Checked again because things may have changed since the load. This failure and the next
    // leave the flag set, so the same interstitial can be tried again later.
    if (std::optional<std::string> reason = Unavailable()) {
        RaiseInterstitialShowFailed(*reason);
        return;
    }
    AdScreen* screen = EnsureScreen();
    // A null screen and a busy one share this branch; the message tells them apart.
    if (!screen || screen->IsPlaying()) {
        RaiseInterstitialShowFailed(screen ? "An ad is already showing"
                                           : "No ad available: nothing to show it on");
        return;
    }
    _interstitialLoaded = false;  // each loaded interstitial shows once
    // Both endings raise the same event, since an interstitial has no reward to tell them apart.
    screen->Play(
        Seconds(), [this] { RaiseInterstitialClosed(); }, [this] { RaiseInterstitialClosed(); });
}

// Banner requests are only logged; no event is raised for them.
void DesktopAdService::LoadBanner(BannerPosition, const std::string& p_placement) {
    platform::Log::Info("Desktop ads: no banners on the desktop (placement " + p_placement + ")");
}

}  // namespace game
