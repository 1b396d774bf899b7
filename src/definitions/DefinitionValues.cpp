#include "definitions/DefinitionValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace game {
namespace {

bool IsBlank(char p_c) {
    return p_c == ' ' || (p_c >= '\t' && p_c <= '\r');
}

std::string_view Trim(std::string_view p_text) {
    while (!p_text.empty() && IsBlank(p_text.front()))
        p_text.remove_prefix(1);
    while (!p_text.empty() && IsBlank(p_text.back()))
        p_text.remove_suffix(1);
    return p_text;
}

// Drops one leading '+', which from_chars does not take; "+-1" stays invalid.
bool StripPlus(std::string_view& p_text) {
    if (!p_text.empty() && p_text.front() == '+') {
        p_text.remove_prefix(1);
        if (p_text.empty() || p_text.front() == '+' || p_text.front() == '-')
            return false;
    }
    return !p_text.empty();
}

std::vector<std::string_view> SplitAtCommas(std::string_view p_text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = p_text.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(p_text.substr(start));
            return pieces;
        }
        pieces.push_back(p_text.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

std::optional<int> ParseInt(std::string_view p_text) {
    std::string_view text = Trim(p_text);
    if (!StripPlus(text))
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view p_text) {
    std::string_view text = Trim(p_text);
    if (!StripPlus(text))
        return std::nullopt;
    float value = 0.0f;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<float> StringArrayToFloats(std::string_view p_text) {
    std::vector<float> values;
    for (std::string_view piece : SplitAtCommas(p_text))
        values.push_back(ParseFloat(piece).value_or(0.0f));
    return values;
}

std::array<float, UPGRADE_LEVELS> ReadLevelValues(std::string_view p_text) {
    const std::vector<float> pieces = StringArrayToFloats(p_text);
    std::array<float, UPGRADE_LEVELS> values{};
    for (int k = 0; k < UPGRADE_LEVELS; ++k) {
        if (static_cast<std::size_t>(k) < pieces.size())
            values[k] = pieces[k];
        else
            values[k] = pieces.empty() ? 0.0f : pieces.back();
    }
    return values;
}

std::optional<int> ReadIntegerListValue(std::string_view p_text, int p_level) {
    const std::vector<std::string_view> pieces = SplitAtCommas(p_text);
    const std::size_t index =
        p_level < 0 ? 0 : std::min(static_cast<std::size_t>(p_level), pieces.size() - 1);
    return ParseInt(pieces[index]);
}

float ReadWaveTime(std::string_view p_text) {
    const std::optional<float> seconds = ParseFloat(p_text);
    return !seconds || *seconds == 0.0f ? NEVER_SECONDS : *seconds;
}

}  // namespace game
