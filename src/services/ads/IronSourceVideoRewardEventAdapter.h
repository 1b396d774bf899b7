#pragma once
// Listens to the service's rewarded-video events for one video and turns them into the caller's
// callbacks: at most one of the two, once, then it stops listening.
#include <functional>
#include <string>

#include "platform/Event.h"

namespace game {

class IAdService;

class IronSourceVideoRewardEventAdapter {
public:
    static constexpr const char* CLASS_NAME = "IronSourceVideoRewardEventAdapter";

    // Reports "Requested" and subscribes; p_onEventReceived (may be empty) hears the states.
    IronSourceVideoRewardEventAdapter(
        IAdService& p_service, std::function<void()> p_onRewarded,
        std::function<void(const std::string&)> p_onFailed,
        std::function<void(const std::string&)> p_onEventReceived = {});
    IronSourceVideoRewardEventAdapter(const IronSourceVideoRewardEventAdapter&) = delete;
    IronSourceVideoRewardEventAdapter& operator=(const IronSourceVideoRewardEventAdapter&) = delete;
    ~IronSourceVideoRewardEventAdapter() { Dispose(); }

    // Stops listening; again does nothing.
    void Dispose();
    bool EventsRegistered() const { return _eventsRegistered; }

private:
    void OnRewarded(const std::string& p_placement);
    void OnShowFailed(const std::string& p_description);
    void Report(const char* p_state) const;

    std::function<void()> _onRewarded;
    std::function<void(const std::string&)> _onFailed;
    std::function<void(const std::string&)> _onEventReceived;
    bool _eventsRegistered = false;
    platform::ScopedConnection _rewarded, _showFailed, _opened, _closed;
};

}  // namespace game
