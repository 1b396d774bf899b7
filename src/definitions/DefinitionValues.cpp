/*
 * Reads a cell's text as a number, or as a comma-separated list from which values are picked by
 * upgrade level. The number parsers report failure as null and the list readers build on them:
 * StringArrayToFloats turns a bad piece into 0, while ReadIntegerListValue passes the null on to
 * its caller.
 */
#include "definitions/DefinitionValues.h"

#include "common/FormatExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace game {
namespace {

// The pieces are views into p_text, which must outlive them. There is at least one piece even for
// an empty text, and empty pieces are kept: "4,,6" gives "4", "" and "6".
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

// Sheets are read with the invariant number rules, whatever the device's language.
std::optional<int> ParseInt(std::string_view p_text) {
    int value = 0;
    if (!FormatExtensions::TryParseInt(p_text, value))
        return std::nullopt;
    return value;
}

// Infinity and NaN are no balance values.
std::optional<float> ParseFloat(std::string_view p_text) {
    float value = 0.0f;
    if (!FormatExtensions::TryParseFloat(p_text, value) || !std::isfinite(value))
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
        // "10,20,30" gives 10, 20, 30, 30, 30.
        if (static_cast<std::size_t>(k) < pieces.size())
            values[k] = pieces[k];
        else
            values[k] = pieces.empty() ? 0.0f : pieces.back();
    }
    return values;
}

std::optional<int> ReadIntegerListValue(std::string_view p_text, int p_level) {
    const std::vector<std::string_view> pieces = SplitAtCommas(p_text);
    // The split never returns an empty list, so size() - 1 cannot wrap. A negative level is caught
    // before the cast, which would make it huge. For "3,4", level 7 is capped to index 1 and reads
    // 4.
    const std::size_t index =
        p_level < 0 ? 0 : std::min(static_cast<std::size_t>(p_level), pieces.size() - 1);
    return ParseInt(pieces[index]);
}

float ReadWaveTime(std::string_view p_text) {
    const std::optional<float> seconds = ParseFloat(p_text);
    // The null test comes first because an empty optional must not be dereferenced.
    return !seconds || *seconds <= 0.0f ? NEVER_SECONDS : *seconds;
}

}  // namespace game
