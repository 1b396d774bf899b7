#pragma once
// Listens to the service's interstitial events for one interstitial and turns them into the
// caller's callbacks: at most one of the two, once, then it stops listening.
#include <functional>
#include <string>

#include "platform/Event.h"

namespace game {

class IAdService;

class IronSourceInterstitialEventAdapter {
public:
    static constexpr const char* CLASS_NAME = "IronSourceInterstitialEventAdapter";

    // Reports "Requested" and subscribes; p_onEventReceived (may be empty) hears the states.
    IronSourceInterstitialEventAdapter(
        IAdService& p_service, std::function<void()> p_onClosed,
        std::function<void(const std::string&)> p_onFailed,
        std::function<void(const std::string&)> p_onEventReceived = {});
    IronSourceInterstitialEventAdapter(const IronSourceInterstitialEventAdapter&) = delete;
    IronSourceInterstitialEventAdapter& operator=(const IronSourceInterstitialEventAdapter&) =
        delete;
    ~IronSourceInterstitialEventAdapter() { Dispose(); }

    // Stops listening; again does nothing.
    void Dispose();
    bool EventsRegistered() const { return _eventsRegistered; }

private:
    void OnFailed(const std::string& p_description);
    void OnClosed();
    void Report(const char* p_state) const;

    std::function<void()> _onRewarded;  // the closed callback
    std::function<void(const std::string&)> _onFailed;
    std::function<void(const std::string&)> _onEventReceived;
    bool _eventsRegistered = false;
    platform::ScopedConnection _loadFailed, _showFailed, _closed;
};

}  // namespace game
