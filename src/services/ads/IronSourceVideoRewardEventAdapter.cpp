/*
 * Ties one caller's callbacks to the service's rewarded-video events. A reward or a show failure
 * ends the adapter and runs the matching callback, while opening and closing are only reported to
 * the optional state listener. The subscriptions belong to the adapter, so destroying it ends them
 * too.
 */
#include "services/ads/IronSourceVideoRewardEventAdapter.h"

#include <utility>

#include "platform/Log.h"
#include "services/ads/IAdService.h"

namespace game {

IronSourceVideoRewardEventAdapter::IronSourceVideoRewardEventAdapter(
    IAdService& p_service, std::function<void()> p_onRewarded,
    std::function<void(const std::string&)> p_onFailed,
    std::function<void(const std::string&)> p_onEventReceived)
    : _onRewarded(std::move(p_onRewarded)),
      _onFailed(std::move(p_onFailed)),
      _onEventReceived(std::move(p_onEventReceived)) {
    Report("Requested");
    _rewarded = p_service.OnRewardedVideoAdRewarded.Connect(
        [this](const std::string& p_placement) { OnRewarded(p_placement); });
    _showFailed = p_service.OnRewardedVideoAdShowFailed.Connect(
        [this](const std::string& p_description) { OnShowFailed(p_description); });
    _opened = p_service.OnRewardedVideoAdOpened.Connect([this] { Report("Opened"); });
    // Closing does not end the adapter: a video closed early calls neither callback, and the
    // adapter listens on until it is disposed. After a reward this connection is already cut, so a
    // close that follows is not reported.
    _closed = p_service.OnRewardedVideoAdClosed.Connect([this] { Report("Closed"); });
    _eventsRegistered = true;
}

// Clears the flag first, so calling it again from the destructor returns at once.
void IronSourceVideoRewardEventAdapter::Dispose() {
    if (!_eventsRegistered)
        return;
    _eventsRegistered = false;
    _rewarded.Disconnect();
    _showFailed.Disconnect();
    _opened.Disconnect();
    _closed.Disconnect();
}

void IronSourceVideoRewardEventAdapter::Report(const char* p_state) const {
    if (_onEventReceived)
        _onEventReceived(p_state);
}

// The adapter is done before the callback runs: the callback may start the next video, which
// retires this adapter, so nothing of it is touched afterwards.
void IronSourceVideoRewardEventAdapter::OnRewarded(const std::string& p_placement) {
    Report("Rewarded");
    // From here on the work uses locals only, apart from Dispose, which must come before the
    // callback.
    auto callback = std::move(_onRewarded);
    const std::string line = "Video reward succeeded: " + p_placement + " " + CLASS_NAME;
    Dispose();
    if (callback)
        callback();
    platform::Log::Info(line);
}

// Follows the order of OnRewarded for the same reason: the failure callback may also ask for
// another video.
void IronSourceVideoRewardEventAdapter::OnShowFailed(const std::string& p_description) {
    Report("Failed");
    auto callback = std::move(_onFailed);
    const std::string line = "Video reward failed: " + p_description + " " + CLASS_NAME;
    Dispose();
    if (callback)
        callback(p_description);
    platform::Log::Warning(line);
}

}  // namespace game
