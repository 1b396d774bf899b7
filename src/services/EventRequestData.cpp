/*
 * Turns a queued event into a complete POST request: the address comes from the template, the body
 * from the stored text or the serialized JSON value. The queued event itself is not changed.
 */
#include "services/EventRequestData.h"

namespace game {
namespace {

// Recurses through objects and arrays, dropping null object members only. Null array elements stay
// so that positions do not shift: {"a":null,"b":[null,{"c":null}]} becomes {"b":[null,{}]}.
platform::Json WithoutNulls(const platform::Json& p_value) {
    if (p_value.is_object()) {
        platform::Json out = platform::Json::object();
        for (auto it = p_value.begin(); it != p_value.end(); ++it) {
            if (!it.value().is_null())
                out[it.key()] = WithoutNulls(it.value());
        }
        return out;
    }
    if (p_value.is_array()) {
        platform::Json out = platform::Json::array();
        for (const auto& element : p_value)
            out.push_back(WithoutNulls(element));
        return out;
    }
    return p_value;
}

}  // namespace

std::string EventRequestData::Serialize(const platform::Json& p_value) {
    return WithoutNulls(p_value).dump();
}

platform::HttpRequest EventRequestData::CreateRequest(const std::string& p_baseUrl) const {
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = p_baseUrl;
    const std::string placeholder = EVENT_NAME_PLACEHOLDER;
    // The search resumes behind the inserted name, so a name that itself contains the placeholder
    // is not expanded again and the loop ends.
    for (std::size_t at = request.url.find(placeholder); at != std::string::npos;
         at = request.url.find(placeholder, at + EventName.size())) {
        request.url.replace(at, placeholder.size(), EventName);
    }
    // Text is taken as ready JSON and sent unchanged, with its nulls; only a JSON value goes
    // through Serialize.
    if (const auto* text = std::get_if<std::string>(&EventData))
        request.body = *text;
    else
        request.body = Serialize(std::get<platform::Json>(EventData));
    request.contentType = "application/json; charset=utf-8";
    request.limits.maxRedirects = 0;
    request.limits.maxBodyBytes = MAX_REPLY_BYTES;
    request.keepBody = false;
    return request;
}

}  // namespace game
