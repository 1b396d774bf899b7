/*
 * Sends one form POST for a client version's definitions and hands the answer's text to a
 * callback. GetCDNUrl creates a scene object with this component, stores the address and version
 * on it and starts SendRequest, which waits frame by frame for the response, calls the handler on
 * a 200 and then destroys the object. The returned handle outlives that object, so test it before
 * use.
 */
#include "definitions/DefinitionsDownloader.h"

#include <memory>

#include "app/SettingsService.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/http/HttpService.h"
#include "platform/http/Url.h"

namespace game {

platform::Handle<DefinitionsDownloader> DefinitionsDownloader::GetCDNUrl(
    platform::Engine& p_engine, std::string p_url, std::string p_clientVersion,
    ResponseHandler p_onResponse) {
    platform::SceneObject& go = p_engine.CreateObject(OBJECT_NAME);
    DefinitionsDownloader& downloader = go.AddComponent<DefinitionsDownloader>();
    // Both fields are set before the routine starts, because SendRequest reads them.
    downloader._apiUrl = std::move(p_url);
    downloader._clientVersion = std::move(p_clientVersion);
    downloader.StartRoutine(downloader.SendRequest(std::move(p_onResponse)));
    return platform::Handle<DefinitionsDownloader>(&downloader);
}

std::string DefinitionsDownloader::DefaultApiUrl(const ServiceSettings& p_settings) {
    std::string host = p_settings.DefinitionsHost;
    if (host.empty())
        return {};
    // ENDPOINT_PATH brings its own slash, so "host//" is cut to "host" and the two join with
    // exactly one.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + ENDPOINT_PATH;
}

platform::Routine DefinitionsDownloader::SendRequest(ResponseHandler p_onResponse) {
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = _apiUrl;
    request.contentType = "application/x-www-form-urlencoded";
    request.body = "version=" + platform::Url::Encode(_clientVersion);
    request.limits.maxBodyBytes = MAX_RESPONSE_BYTES;
    request.limits.maxRedirects = 0;  // a followed redirect would turn the POST into a GET

    // Shared with the callback, so that a response arriving after the routine has gone still has
    // somewhere to be written.
    auto response = std::make_shared<std::optional<platform::HttpResponse>>();
    GetEngine().Service<platform::HttpService>().Send(
        std::move(request), *this,
        [response](const platform::HttpResponse& p_response) { *response = p_response; });
    // The routine stops with this component, so it may use it freely after each wait.
    while (!response->has_value())
        co_await platform::NextFrame{};

    const platform::HttpResponse& result = **response;
    // Succeeded does not imply a 200, so both are tested: a completed 404 is reported as "HTTP
    // 404", a failed request by its own error text.
    if (!result.Succeeded() || result.status != 200) {
        const std::string error =
            result.Succeeded() ? "HTTP " + std::to_string(result.status) : result.error;
        platform::Log::Info("Sending GET request: " + platform::Url::Redacted(_apiUrl) +
                            "\nreturned error: " + error);
    } else if (p_onResponse) {
        // Taken before the call, since afterwards this component may no longer exist and
        // GetSceneObject could not be called on it.
        const platform::Handle<DefinitionsDownloader> self(this);
        p_onResponse(result.body);
        if (!self)
            co_return;  // the handler destroyed the request's object itself
    }
    // Also reached after a failure and when no handler was given.
    GetSceneObject().Destroy();
}

}  // namespace game
