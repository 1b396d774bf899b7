#pragma once
// Sent once, at the first start of the game (when tracking is configured and allowed), with
// the device's country and language as the event is made.
#include <optional>
#include <string>

#include "common/Locale.h"
#include "services/DwhEventAttribute.h"
#include "services/DwhEventBase.h"

namespace game {

class RegistrationEvent : public DwhEventBase {
public:
    RegistrationEvent() : country(Locale::CountryCode()), language(Locale::LanguageCode()) {}
    RegistrationEvent(std::optional<std::string> p_country, std::optional<std::string> p_language)
        : country(std::move(p_country)), language(std::move(p_language)) {}

    static DwhEventAttribute Attribute() { return DwhEventAttribute("registration"); }

    platform::Json ToJson() const override {
        platform::Json json = platform::Json::object();
        json["country"] = country ? platform::Json(*country) : platform::Json();
        json["language"] = language ? platform::Json(*language) : platform::Json();
        return json;
    }

    std::optional<std::string> country;  // missing where the platform cannot tell
    std::optional<std::string> language;
};

}  // namespace game
