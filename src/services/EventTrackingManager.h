#pragma once
// The tracking extension: creates the game's tracking at start-up and offers Send to the rest of
// the game. Events are only sent when the player has allowed tracking (off by default, a
// switch in the user settings file). When tracking is configured and allowed, the game sends
// "registration" on its first start and "login" at every start.
#include <functional>
#include <memory>
#include <string>

#include "app/AppExtension.h"
#include "services/PrototypeTracking.h"

namespace game {

class DwhEventBase;

class EventTrackingManager : public AppExtension {
public:
    // The local store file whose presence says that "registration" was sent.
    static constexpr const char* REGISTERED_FILE = "TrackingRegistered";

    // The tracking; null before initialisation.
    PrototypeTracking* Tracking() const { return _tracking.get(); }

    // Empty: the configured project key, else the bundle identifier.
    std::string projectId;

    // Creates the tracking from the service settings and completes at once; never fails.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    void SetPlayerId(std::string p_playerId);
    // Hands the event to the tracking, when the player has allowed tracking.
    void Send(const DwhEventBase& p_dwhEvent);

protected:
    std::string _playerId;

private:
    void SendStartEvents();

    std::unique_ptr<PrototypeTracking> _tracking;
    bool _allowed = false;
};

}  // namespace game
