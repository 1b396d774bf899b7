#pragma once
// Posts tracking events to the data warehouse one at a time, in the order they were sent: the
// next request starts when the previous one has ended. A failed event is logged and dropped,
// never retried. Without an endpoint nothing is sent, and the queue keeps only the newest
// MAX_UNSENT events.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "platform/Object.h"
#include "services/EventRequestData.h"

namespace platform {
class Engine;
class HttpService;
}  // namespace platform

namespace game {

class DelegatingHandler;

class DwhService : public platform::Object {
public:
    static constexpr std::size_t MAX_UNSENT = 100;

    // p_baseUrl: the endpoint template with ":event_name:" in it; empty: no endpoint.
    // p_handler prepares every request (authentication); may be null.
    DwhService(platform::Engine& p_engine, std::string p_baseUrl,
               std::shared_ptr<DelegatingHandler> p_handler);

    // Queues one event; starts sending when there is an endpoint and nothing is in flight.
    void SendEvent(std::string p_eventName, std::variant<std::string, platform::Json> p_data);

    const std::string& BaseUrl() const { return _baseUrl; }
    bool SendInProgress() const { return _sendInProgress; }
    std::size_t Queued() const { return _sendQueue.size(); }

private:
    // Sends the oldest queued event, then itself again from its completion, until none is left.
    void SendNext();

    std::string _baseUrl;
    bool _sendInProgress = false;
    std::deque<EventRequestData> _sendQueue;
    std::shared_ptr<DelegatingHandler> _httpClient;
    platform::HttpService& _http;
};

}  // namespace game
