#pragma once
// The game's tracking: the configured warehouse endpoint with basic authentication, and every
// event wrapped in an envelope with the session and the time of sending:
//   {"event_type": "login", "game_session": {"player_id", "app_version", "identifier"},
//    "event_timestamp": "2024-05-01T13:45:10Z", "event_data": {...}}
// Members that are null are left out.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "services/DwhEventTracking.h"

namespace platform {
class Engine;
}

namespace game {

class PrototypeTracking : public DwhEventTracking {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Endpoint {
        std::string baseUrl;  // ends in a slash; empty: events are kept, not sent
        std::string username;
        std::string password;
    };

    struct SessionData {
        std::optional<std::string> player_id;
        std::string app_version;
        std::string identifier;
    };

    // Posts to the base address, then the project key, ".", and the event's name.
    PrototypeTracking(platform::Engine& p_engine, const Endpoint& p_endpoint,
                      const std::string& p_projectKey, std::optional<std::string> p_playerId,
                      std::string p_appVersion, std::string p_identifier,
                      Clock p_clock = &std::chrono::system_clock::now);

    void SetPlayerId(std::string p_playerId) { _sessionData.player_id = std::move(p_playerId); }
    const SessionData& Session() const { return _sessionData; }

    EventData PrepareEventData(const std::string& p_eventName,
                               const DwhEventBase& p_dwhEvent) override;

    // LoginEvent and RegistrationEvent.
    static const DwhEventModule& EventModule();
    // In UTC, to the second: 2024-05-01T13:45:10Z.
    static std::string FormatTimestamp(std::chrono::system_clock::time_point p_time);

private:
    SessionData _sessionData;
    Clock _clock;
};

}  // namespace game
