#pragma once
// The desktop store's price list: the three coin packs in a handful of currencies, the price
// text written as the device's locale writes money. A locale whose country has no prices here
// (or no locale at all) gets US dollars.
#include <functional>
#include <optional>
#include <string>

#include "services/payments/IStoreService.h"

namespace game {

class DesktopCatalogue {
public:
    static constexpr const char* FALLBACK_CURRENCY = "USD";

    using Environment = std::function<std::optional<std::string>(const char* p_name)>;

    // The locale that governs money, as POSIX ranks the variables: LC_ALL, then LC_MONETARY,
    // then LANG (empty values skipped). Empty when none is set.
    static std::string LocaleFromEnvironment(const Environment& p_environment);
    static std::optional<std::string> ProcessEnvironment(const char* p_name);

    // The price of a product in the currency of p_locale ("de_DE.UTF-8", "en_GB", "C"); none
    // for a product the catalogue does not sell.
    static std::optional<ProductMetadata> Price(const std::string& p_productId,
                                                const std::string& p_locale);
};

}  // namespace game
