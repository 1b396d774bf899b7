/*
 * Ties one caller's callbacks to the service's interstitial events. The constructor subscribes to
 * load failure, show failure and closing; the first of these to arrive ends the adapter through
 * Dispose and then runs the matching callback. Both kinds of failure share one path.
 */
#include "services/ads/IronSourceInterstitialEventAdapter.h"

#include <utility>

#include "platform/Log.h"
#include "services/ads/IAdService.h"

namespace game {

IronSourceInterstitialEventAdapter::IronSourceInterstitialEventAdapter(
    IAdService& p_service, std::function<void()> p_onClosed,
    std::function<void(const std::string&)> p_onFailed,
    std::function<void(const std::string&)> p_onEventReceived)
    : _onRewarded(std::move(p_onClosed)),
      _onFailed(std::move(p_onFailed)),
      _onEventReceived(std::move(p_onEventReceived)) {
    // Reported before subscribing, so it is the first state the listener hears.
    Report("Requested");
    _loadFailed = p_service.OnInterstitialAdLoadFailed.Connect(
        [this](const std::string& p_description) { OnFailed(p_description); });
    _showFailed = p_service.OnInterstitialAdShowFailed.Connect(
        [this](const std::string& p_description) { OnFailed(p_description); });
    _closed = p_service.OnInterstitialAdClosed.Connect([this] { OnClosed(); });
    _eventsRegistered = true;
}

// The flag makes a second call harmless, as when the destructor runs after an event has already
// ended the adapter.
void IronSourceInterstitialEventAdapter::Dispose() {
    if (!_eventsRegistered)
        return;
    _eventsRegistered = false;
    _loadFailed.Disconnect();
    _showFailed.Disconnect();
    _closed.Disconnect();
}

void IronSourceInterstitialEventAdapter::Report(const char* p_state) const {
    if (_onEventReceived)
        _onEventReceived(p_state);
}

// Done before the callback runs, which may show the next interstitial and retire this adapter.
void IronSourceInterstitialEventAdapter::OnFailed(const std::string& p_description) {
    Report("Failed");
    // Moved into a local because the callback may destroy this adapter, and its members with it.
    auto callback = std::move(_onFailed);
    // Built before the callback so that the log call at the end needs only a local.
    const std::string line = "Interstitial failed: " + p_description + " " + CLASS_NAME;
    Dispose();
    if (callback)
        callback(p_description);
    platform::Log::Warning(line);
}

// Same order as OnFailed: report, take what is needed into locals, stop listening, and only then
// call out.
void IronSourceInterstitialEventAdapter::OnClosed() {
    Report("Closed");
    auto callback = std::move(_onRewarded);
    const std::string line = std::string("Interstitial ad closed. ") + CLASS_NAME;
    Dispose();
    if (callback)
        callback();
    platform::Log::Info(line);
}

}  // namespace game
