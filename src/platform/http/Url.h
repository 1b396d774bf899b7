#pragma once
// The rules every requested address meets, and the pieces that build addresses from outside
// text without letting it change their shape.
#include <string>
#include <string_view>

namespace platform {

class Url {
public:
    // Why the address may not be requested, or empty when it may: https to any host, plain
    // http only to 127.0.0.1 (local test servers), and never with user info (credentials go in
    // headers, which are never logged). The reason does not repeat the address.
    static std::string Refusal(std::string_view p_url);

    // Whether both addresses have the same scheme, host and port (false when either cannot be
    // read): credentials may follow a redirect only within one origin.
    static bool SameOrigin(std::string_view p_a, std::string_view p_b);

    // Percent-encodes everything but the unreserved characters (letters, digits, "-._~"), so a
    // sheet name with a space, "&" or "#" stays one query value.
    static std::string Encode(std::string_view p_text);

    // Letters, digits, "_" and "-", at least one: the shape of a document id.
    static bool IsToken(std::string_view p_text);
    // Digits only, at least one: the shape of a sheet id.
    static bool IsDigits(std::string_view p_text);

    // The address without its user info, for log lines ("https://host/path"); an address
    // that cannot be read at all gives "(unreadable address)".
    static std::string Redacted(std::string_view p_url);

    // p_text with every occurrence of p_secret replaced by "***" (p_text unchanged when the
    // secret is empty).
    static std::string Mask(std::string p_text, std::string_view p_secret);
};

}  // namespace platform
