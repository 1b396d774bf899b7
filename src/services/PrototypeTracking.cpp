/*
 * Configures the generic event tracking for this game. The constructor builds the endpoint
 * template and the authenticated service, then registers the game's event classes; after that each
 * Send of the base calls back into PrepareEventData, which wraps the event's fields in the session
 * envelope. Session data is read at that moment, so a changed player id applies from the next
 * event on.
 */
#include "services/PrototypeTracking.h"

#include <ctime>
#include <memory>

#include "platform/http/Url.h"
#include "services/BasicAuthHandler.h"
#include "services/LoginEvent.h"
#include "services/RegistrationEvent.h"

namespace game {

// With base "base/" and key "demo" the template is "base/demo.:event_name:", and a login event
// goes to "base/demo.login". An empty base has to stay empty: the service recognises a missing
// endpoint by that, and a key appended to it would look like an address.
PrototypeTracking::PrototypeTracking(platform::Engine& p_engine, const Endpoint& p_endpoint,
                                     const std::string& p_projectKey,
                                     std::optional<std::string> p_playerId,
                                     std::string p_appVersion, std::string p_identifier,
                                     Clock p_clock)
    : DwhEventTracking(std::make_unique<DwhService>(
          p_engine,
          // The key goes into the address path: it may not change the address's shape.
          p_endpoint.baseUrl.empty() ? std::string()
                                     : p_endpoint.baseUrl + platform::Url::Encode(p_projectKey) +
                                           "." + EventRequestData::EVENT_NAME_PLACEHOLDER,
          std::make_shared<BasicAuthHandler>(p_endpoint.username, p_endpoint.password))),
      _sessionData{std::move(p_playerId), std::move(p_appVersion), std::move(p_identifier)},
      _clock(std::move(p_clock)) {
    // The base constructor registers only the library's own module, so without this call both game
    // events would be dropped as unregistered.
    AddEventsFromAssembly(EventModule());
}

const DwhEventModule& PrototypeTracking::EventModule() {
    // Built on the first call and shared afterwards; a new event class has to be added to this
    // chain to be sent.
    static const DwhEventModule module =
        DwhEventModule().Add<LoginEvent>().Add<RegistrationEvent>();
    return module;
}

std::string PrototypeTracking::FormatTimestamp(std::chrono::system_clock::time_point p_time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(p_time);
    std::tm utc{};
    // Fills the local struct, unlike std::gmtime, which returns shared static storage.
    gmtime_r(&seconds, &utc);
    // A four-digit year gives 20 characters plus the terminating zero, which leaves room to spare.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

DwhEventTracking::EventData PrototypeTracking::PrepareEventData(const std::string& p_eventName,
                                                                const DwhEventBase& p_dwhEvent) {
    platform::Json session = platform::Json::object();
    // A missing id is stored as null, and serialization then leaves the member out.
    session["player_id"] =
        _sessionData.player_id ? platform::Json(*_sessionData.player_id) : platform::Json();
    session["app_version"] = _sessionData.app_version;
    session["identifier"] = _sessionData.identifier;
    platform::Json envelope = platform::Json::object();
    envelope["event_type"] = p_eventName;
    envelope["game_session"] = std::move(session);
    // The time of the Send call, not of the post, which may start later if other events are
    // queued.
    envelope["event_timestamp"] = FormatTimestamp(_clock());
    // For a login event this is an empty object, which is still sent because only nulls are
    // removed.
    envelope["event_data"] = p_dwhEvent.ToJson();
    return envelope;
}

}  // namespace game
