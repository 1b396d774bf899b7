#pragma once
// The device's language and country, asked anew at every read. Missing where the platform has
// no Java runtime to ask (the desktop) or when asking fails.
#include <optional>
#include <string>

namespace game {

class Locale {
public:
    static std::optional<std::string> LanguageCode();
    static std::optional<std::string> CountryCode();
};

}  // namespace game
