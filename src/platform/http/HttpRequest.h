#pragma once
// One HTTP exchange as the HTTP service sees it: what to send, the limits it runs under and
// what came back.
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

// Every request runs under these; a peer that breaks one fails the request.
struct HttpLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // Slower than this for lowSpeedTime aborts: a peer that trickles or never answers.
    long lowSpeedBytesPerSecond = 16;
    std::chrono::seconds lowSpeedTime{15};
    // The body as decoded (after gzip or deflate), so a compressed bomb stops here too.
    std::size_t maxBodyBytes = 64 * 1024;
    // Redirects followed for a GET; a 3xx past them (or on a POST) fails.
    int maxRedirects = 0;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Name and value; values may be secret and are never logged.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType;  // of the body, for a POST
    HttpLimits limits;
    // False: the body is counted against the cap and dropped.
    bool keepBody = true;
};

struct HttpResponse {
    long status = 0;  // 0 when no status line arrived
    std::string body;
    // Empty when the request succeeded: a status below 300 and every limit kept.
    std::string error;

    bool Succeeded() const { return error.empty(); }
};

}  // namespace platform
