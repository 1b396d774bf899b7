/*
 * Turns a product id and a locale text into a price and the text that shows it. The locale is
 * split into language and country: the country picks a currency row, the product's position picks
 * the amount in that row, and language and row together decide the layout. The tables are constant
 * and nothing is kept between calls, so the steps depend on their arguments alone; the process
 * environment is read only when a caller asks for the locale.
 */
#include "services/payments/DesktopCatalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace game {
namespace {

// The order matters: a product's index here is its index in each currency's prices. "coins2" is
// index 1, so in USD it costs 299 cents.
constexpr std::array<std::string_view, 3> kProducts = {"coins1", "coins2", "coins3"};

struct Currency {
    std::string_view code;
    std::string_view symbol;
    // Amount knows two cases: 0 prints the price whole, and other values are split at 100.
    int decimals;
    std::array<int, 3> prices;  // in the currency's smallest unit, one per product
    bool symbolFirst;           // where the locale's language does not decide it
};

// Prices rounded the way stores round them in each currency.
constexpr Currency kCurrencies[] = {
    {"USD", "$", 2, {99, 299, 699}, true},      {"EUR", "€", 2, {99, 299, 699}, true},
    {"GBP", "£", 2, {89, 269, 599}, true},      {"JPY", "¥", 0, {160, 480, 1100}, true},
    {"CHF", "CHF ", 2, {100, 300, 700}, true},  {"CAD", "$", 2, {139, 399, 949}, true},
    {"AUD", "$", 2, {149, 449, 1099}, true},    {"CZK", "Kč", 0, {25, 75, 179}, false},
    {"PLN", "zł", 2, {449, 1299, 2999}, false},
};

// A country listed here counts as known in Price. Its currency needs a row in kCurrencies, or
// CurrencyOf ends at the first row.
struct Country {
    std::string_view country;
    std::string_view currency;
};

constexpr Country kCountries[] = {
    {"US", "USD"}, {"GB", "GBP"}, {"JP", "JPY"}, {"CH", "CHF"}, {"LI", "CHF"}, {"CA", "CAD"},
    {"AU", "AUD"}, {"CZ", "CZK"}, {"PL", "PLN"}, {"AT", "EUR"}, {"BE", "EUR"}, {"CY", "EUR"},
    {"DE", "EUR"}, {"EE", "EUR"}, {"ES", "EUR"}, {"FI", "EUR"}, {"FR", "EUR"}, {"GR", "EUR"},
    {"HR", "EUR"}, {"IE", "EUR"}, {"IT", "EUR"}, {"LT", "EUR"}, {"LU", "EUR"}, {"LV", "EUR"},
    {"MT", "EUR"}, {"NL", "EUR"}, {"PT", "EUR"}, {"SI", "EUR"}, {"SK", "EUR"},
};

// Languages that write "0,99 €": a decimal comma and the symbol after the amount.
constexpr std::string_view kCommaLanguages[] = {"cs", "da", "de", "el", "es", "et", "fi",
                                                "fr", "hr", "hu", "it", "lt", "lv", "nb",
                                                "nl", "pl", "pt", "ro", "sk", "sl", "sv"};

struct ParsedLocale {
    std::string language;
    std::string country;
};

// "ll_CC.codeset@modifier" → ("ll", "CC"); anything else gives empty parts.
ParsedLocale Parse(std::string_view p_locale) {
    // "de_DE.UTF-8" is cut to "de_DE" before it is split.
    const size_t end = p_locale.find_first_of(".@");
    if (end != std::string_view::npos)
        p_locale = p_locale.substr(0, end);
    ParsedLocale parsed;
    // Without an underscore the whole text is the language: "C" gives "c" and an empty country,
    // which leads to dollars.
    const size_t underscore = p_locale.find('_');
    const std::string_view language = p_locale.substr(0, underscore);
    // One to three letters. The unsigned char parameter matters, as isalpha is undefined for
    // negative char values.
    const auto letters = [](std::string_view p_text) {
        return !p_text.empty() && p_text.size() <= 3 &&
               std::all_of(p_text.begin(), p_text.end(),
                           [](unsigned char c) { return std::isalpha(c) != 0; });
    };
    if (!letters(language))
        return parsed;
    for (char c : language)
        parsed.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (underscore != std::string_view::npos) {
        const std::string_view country = p_locale.substr(underscore + 1);
        // A bad country drops only itself: "es_419" keeps the language "es" and leaves the country
        // empty.
        if (country.size() == 2 && letters(country)) {
            for (char c : country)
                parsed.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return parsed;
}

// Starts from the fallback code and overwrites it when the country is listed, so an empty or
// unlisted country yields USD. The reference points into a constant table and stays valid.
const Currency& CurrencyOf(const std::string& p_country) {
    std::string_view code = DesktopCatalogue::FALLBACK_CURRENCY;
    for (const Country& country : kCountries) {
        if (country.country == p_country)
            code = country.currency;
    }
    for (const Currency& currency : kCurrencies) {
        if (currency.code == code)
            return currency;
    }
    return kCurrencies[0];
}

// Expects an amount that is not negative. With two decimals 1099 becomes "10.99"; for 100 the
// remainder 0 is padded, giving "1.00" and not "1.0".
std::string Amount(int p_minor, int p_decimals, char p_separator) {
    if (p_decimals == 0)
        return std::to_string(p_minor);
    std::string cents = std::to_string(p_minor % 100);
    if (cents.size() < 2)
        cents.insert(0, "0");
    return std::to_string(p_minor / 100) + p_separator + cents;
}

}  // namespace

// A variable that is set but empty comes back as an empty string, not as none;
// LocaleFromEnvironment skips both.
std::optional<std::string> DesktopCatalogue::ProcessEnvironment(const char* p_name) {
    const char* value = std::getenv(p_name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::string DesktopCatalogue::LocaleFromEnvironment(const Environment& p_environment) {
    for (const char* name : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        std::optional<std::string> value = p_environment ? p_environment(name) : std::nullopt;
        if (value && !value->empty())
            return *value;
    }
    return {};
}

std::optional<ProductMetadata> DesktopCatalogue::Price(const std::string& p_productId,
                                                       const std::string& p_locale) {
    const auto product = std::find(kProducts.begin(), kProducts.end(), p_productId);
    if (product == kProducts.end())
        return std::nullopt;
    const ParsedLocale locale = Parse(p_locale);
    const bool known =
        std::any_of(std::begin(kCountries), std::end(kCountries),
                    [&](const Country& p_c) { return p_c.country == locale.country; });
    const Currency& currency = CurrencyOf(locale.country);
    // Unknown countries get dollars as Americans write them, whatever the language.
    const bool comma = known && std::find(std::begin(kCommaLanguages), std::end(kCommaLanguages),
                                          locale.language) != std::end(kCommaLanguages);
    const int minor = currency.prices[static_cast<size_t>(product - kProducts.begin())];
    const std::string amount = Amount(minor, currency.decimals, comma ? ',' : '.');
    const std::string symbol(currency.symbol);
    ProductMetadata metadata;
    metadata.isoCurrencyCode = std::string(currency.code);
    // "de_DE" gives "0,99 €" for coins1 and "en_GB" gives "£0.89". "en_CZ" has no comma language,
    // but its row puts the symbol last: "25 Kč". The space in "CHF " serves the leading form "CHF
    // 1.00" and is cut for "de_CH", which gives "1,00 CHF". The symbol must not be empty, since
    // back() is read.
    if (comma || !currency.symbolFirst)
        metadata.localizedPriceString =
            amount + " " + (symbol.back() == ' ' ? symbol.substr(0, symbol.size() - 1) : symbol);
    else
        metadata.localizedPriceString = symbol + amount;
    return metadata;
}

}  // namespace game
