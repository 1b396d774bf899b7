/*
 * Formats numbers and upgrade levels as text and picks a price colour, without any state.
 */
#include "ui/MenuText.h"

#include <charconv>

namespace game::MenuText {

std::string ShortDecimal(float p_value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, p_value);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

std::string LevelLabel(int p_upgrade) {
    return std::to_string(p_upgrade + 1) + ".lvl";
}

// A balance equal to the cost counts as enough: 5 against 5 is green.
platform::Color PriceColor(int p_balance, int p_cost) {
    return p_balance < p_cost ? platform::Colors::Red : platform::Colors::Green;
}

}  // namespace game::MenuText
