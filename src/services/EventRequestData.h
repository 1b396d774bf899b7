#pragma once
// One queued tracking event: its name and what is sent for it, a ready JSON text or a JSON
// value to write with the tracking's settings (null members left out, no indentation).
#include <string>
#include <variant>

#include "platform/Json.h"
#include "platform/http/HttpRequest.h"

namespace game {

class EventRequestData {
public:
    static constexpr const char* EVENT_NAME_PLACEHOLDER = ":event_name:";
    static constexpr std::size_t MAX_REPLY_BYTES = 64 * 1024;

    EventRequestData(std::string p_eventName, std::variant<std::string, platform::Json> p_data)
        : EventName(std::move(p_eventName)), EventData(std::move(p_data)) {}

    // A JSON POST to p_baseUrl with every ":event_name:" replaced by the event's name. Redirects
    // are not followed (one would turn the POST into a GET) and the reply is only counted.
    // Throws when the data cannot be written as JSON (a text that is not UTF-8).
    platform::HttpRequest CreateRequest(const std::string& p_baseUrl) const;

    // The JSON text of p_value with null members of objects left out, at every depth.
    static std::string Serialize(const platform::Json& p_value);

    std::string EventName;
    std::variant<std::string, platform::Json> EventData;
};

}  // namespace game
