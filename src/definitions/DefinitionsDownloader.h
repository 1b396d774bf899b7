#pragma once
// Asks the game backend's definitions endpoint for the definitions of a client version: a form
// POST of "version", answered with the definitions text. Each request lives on a scene object
// of its own ("Backend Definitions"), destroyed when the request ends, so two requests in
// flight never end each other.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

namespace platform {
class Engine;
}

namespace game {

struct ServiceSettings;

class DefinitionsDownloader : public platform::Component {
public:
    using ResponseHandler = std::function<void(const std::string& p_response)>;

    static constexpr const char* ENDPOINT_PATH = "/definitions-for-client";
    static constexpr const char* OBJECT_NAME = "Backend Definitions";
    static constexpr std::size_t MAX_RESPONSE_BYTES = 1024 * 1024;

    // Starts the request on a new object; p_onResponse gets the text of a 200 answer. A failure
    // is logged at information level: "Sending GET request: <url>\nreturned error: <error>".
    static platform::Handle<DefinitionsDownloader> GetCDNUrl(platform::Engine& p_engine,
                                                             std::string p_url,
                                                             std::string p_clientVersion,
                                                             ResponseHandler p_onResponse);

    // The configured endpoint (the host setting, then ENDPOINT_PATH); empty when there is none.
    static std::string DefaultApiUrl(const ServiceSettings& p_settings);

    const std::string& ApiUrl() const { return _apiUrl; }
    const std::string& ClientVersion() const { return _clientVersion; }

private:
    platform::Routine SendRequest(ResponseHandler p_onResponse);

    std::string _apiUrl;
    std::string _clientVersion;
};

}  // namespace game
