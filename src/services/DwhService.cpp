/*
 * Runs a first-in, first-out queue with at most one request in flight. SendEvent appends and
 * starts the chain if it is idle; from then on each completion calls SendNext, which takes the
 * next event, until the queue is empty and the in-progress flag drops. That flag is what keeps a
 * second chain from starting, so it has to stay set from the first request to the last completion.
 */
#include "services/DwhService.h"

#include <exception>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/http/HttpService.h"
#include "services/BasicAuthHandler.h"

namespace game {

DwhService::DwhService(platform::Engine& p_engine, std::string p_baseUrl,
                       std::shared_ptr<DelegatingHandler> p_handler)
    : _baseUrl(std::move(p_baseUrl)),
      _httpClient(std::move(p_handler)),
      _http(p_engine.Service<platform::HttpService>()) {}

void DwhService::SendEvent(std::string p_eventName,
                           std::variant<std::string, platform::Json> p_data) {
    _sendQueue.emplace_back(std::move(p_eventName), std::move(p_data));
    if (_baseUrl.empty()) {
        // The new event is already in the queue here, so the 101st pushes out the first and 100
        // remain.
        if (_sendQueue.size() > MAX_UNSENT) {
            platform::Log::Warning(
                "DWH queue full without an endpoint; dropped the oldest event: " +
                _sendQueue.front().EventName);
            _sendQueue.pop_front();
        }
        return;
    }
    if (!_sendInProgress)
        SendNext();
}

void DwhService::SendNext() {
    if (_sendQueue.empty()) {
        _sendInProgress = false;
        return;
    }
    _sendInProgress = true;
    // The event leaves the queue before its request is built, so a failure cannot bring the same
    // event round again.
    const EventRequestData next = std::move(_sendQueue.front());
    _sendQueue.pop_front();
    platform::HttpRequest request;
    try {
        request = next.CreateRequest(_baseUrl);
    } catch (const std::exception& e) {
        platform::Log::Warning("DWH SendEvent failed! eventName=" + next.EventName +
                               " ex=" + e.what());
        // No request was started, so no completion will come; the chain has to be continued from
        // here or the events behind this one would wait with the flag still set.
        SendNext();
        return;
    }
    if (_httpClient)
        _httpClient->Prepare(request);
    // The callback takes its own copy of the name because the local event is gone once this
    // function returns.
    _http.Send(std::move(request), *this,
               [this, name = next.EventName](const platform::HttpResponse& p_response) {
                   // A success status means the warehouse has the event, even if its reply
                   // broke off or ran over the cap afterwards.
                   const bool delivered = p_response.status >= 200 && p_response.status < 300;
                   if (!delivered && p_response.status > 0) {
                       platform::Log::Warning("DWH SendEvent failed! eventName=" + name);
                   } else if (!delivered) {
                       // Without a positive status there is no HTTP answer to judge, so the log
                       // carries the transport's error text.
                       platform::Log::Warning("DWH SendEvent failed! eventName=" + name +
                                              " ex=" + p_response.error);
                   }
                   // Runs after success and failure alike, so one lost event does not hold up the
                   // rest.
                   SendNext();
               });
}

}  // namespace game
