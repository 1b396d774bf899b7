/*
 * Checks, compares, encodes and redacts web addresses, leaving the parsing to libcurl's URL API so
 * that the rules apply to the parts libcurl itself sees. Refusal, SameOrigin and Redacted each
 * parse their own copy into a short-lived handle and read it through Part. The remaining functions
 * work on plain text and need no handle. No state is kept between calls.
 */
#include "platform/http/Url.h"

#include <curl/curl.h>

#include <memory>

namespace platform {
namespace {

struct UrlDeleter {
    void operator()(CURLU* p_url) const { curl_url_cleanup(p_url); }
};

// Text returned by curl_url_get belongs to libcurl's allocator, so it must go back through
// curl_free, not delete.
struct CurlTextDeleter {
    void operator()(char* p_text) const { curl_free(p_text); }
};

// The part, or empty when the address has none.
std::string Part(CURLU* p_url, CURLUPart p_part) {
    char* raw = nullptr;
    if (curl_url_get(p_url, p_part, &raw, 0) != CURLUE_OK || !raw)
        return {};
    // Owned before the copy is made, so the buffer is released even if building the std::string
    // throws.
    std::unique_ptr<char, CurlTextDeleter> owned(raw);
    return std::string(raw);
}

bool IsUnreserved(unsigned char p_c) {
    return (p_c >= 'A' && p_c <= 'Z') || (p_c >= 'a' && p_c <= 'z') || (p_c >= '0' && p_c <= '9') ||
           p_c == '-' || p_c == '.' || p_c == '_' || p_c == '~';
}

}  // namespace

std::string Url::Refusal(std::string_view p_url) {
    if (p_url.empty())
        return "no address";
    // Must come before parsing: c_str() ends at the first NUL for libcurl, so anything behind it
    // would go unchecked.
    if (p_url.find('\0') != std::string_view::npos)
        return "the address holds a NUL";
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url)
        return "out of memory";
    const std::string text(p_url);
    // With no flags set, libcurl guesses no scheme, so "host/path" fails here.
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return "not a well-formed absolute address";
    if (!Part(url.get(), CURLUPART_USER).empty() || !Part(url.get(), CURLUPART_PASSWORD).empty())
        return "the address carries user info";
    const std::string scheme = Part(url.get(), CURLUPART_SCHEME);
    if (scheme == "https")
        return {};
    if (scheme == "http" && Part(url.get(), CURLUPART_HOST) == "127.0.0.1")
        return {};
    return "only https is allowed (http only to 127.0.0.1)";
}

bool Url::SameOrigin(std::string_view p_a, std::string_view p_b) {
    auto origin = [](std::string_view p_url) -> std::string {
        std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
        const std::string text(p_url);
        if (!url || text.find('\0') != std::string::npos ||
            curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
            return {};
        char* port = nullptr;
        std::string portText;
        if (curl_url_get(url.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK &&
            port) {
            portText = port;
            curl_free(port);
        }
        return Part(url.get(), CURLUPART_SCHEME) + "://" + Part(url.get(), CURLUPART_HOST) + ":" +
               portText;
    };
    const std::string a = origin(p_a);
    // An unreadable address yields an empty origin; testing a for it keeps two unreadable
    // addresses from counting as equal.
    return !a.empty() && a == origin(p_b);
}

std::string Url::Redacted(std::string_view p_url) {
    // Without an "@" there can be no user info, so the text is returned unparsed, exactly as
    // given.
    if (p_url.find('@') == std::string_view::npos)
        return std::string(p_url);
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    const std::string text(p_url);
    // CURLU_NON_SUPPORT_SCHEME also accepts schemes libcurl cannot transfer, so an address that
    // Refusal turns down can still be shown.
    if (!url || text.find('\0') != std::string::npos ||
        curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return "(unreadable address)";
    curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
    std::string clean = Part(url.get(), CURLUPART_URL);
    return clean.empty() ? "(unreadable address)" : clean;
}

std::string Url::Encode(std::string_view p_text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(p_text.size());
    for (const char c : p_text) {
        // Unsigned first, since a negative char would give a negative index into kHex. A space
        // (0x20) becomes "%20", and a two-byte UTF-8 letter becomes two escapes.
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

bool Url::IsToken(std::string_view p_text) {
    if (p_text.empty())
        return false;
    for (const char c : p_text) {
        const auto byte = static_cast<unsigned char>(c);
        // Without "." a token can never be "..", so it cannot climb a path.
        if (!IsUnreserved(byte) || c == '.' || c == '~')
            return false;
    }
    return true;
}

bool Url::IsDigits(std::string_view p_text) {
    if (p_text.empty())
        return false;
    for (const char c : p_text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string Url::Mask(std::string p_text, std::string_view p_secret) {
    // An empty secret matches at every position, and the loop below would insert "***" forever.
    if (p_secret.empty())
        return p_text;
    for (std::size_t at = p_text.find(p_secret); at != std::string::npos;
         at = p_text.find(p_secret, at + 3)) {
        p_text.replace(at, p_secret.size(), "***");
    }
    return p_text;
}

}  // namespace platform
