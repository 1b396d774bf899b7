/*
 * Formats the three cube coordinates as text and derives the distance between two cells from their
 * differences.
 */
#include "grid/Coordinates.h"

#include <cstdlib>

namespace game {

std::string Coordinates::ToString() const {
    std::string text = "(";
    text.append(std::to_string(X())).append(", ");
    text.append(std::to_string(Y())).append(", ");
    text.append(std::to_string(Z())).append(")");
    return text;
}

std::string Coordinates::ToStringOnSeparateLines() const {
    std::string text = std::to_string(X());
    text.append("\n").append(std::to_string(Y()));
    text.append("\n").append(std::to_string(Z()));
    return text;
}

std::int32_t Coordinates::DistanceTo(const Coordinates& p_other) const {
    // Widened so that far-apart extremes cannot overflow; the result fits again after halving.
    const std::int64_t dx = std::llabs(std::int64_t{X()} - p_other.X());
    const std::int64_t dy = std::llabs(std::int64_t{Y()} - p_other.Y());
    const std::int64_t dz = std::llabs(std::int64_t{Z()} - p_other.Z());
    // As z = -x - y, half the sum equals the largest difference: from (0, 5, -5) to (3, 0, -3)
    // they are 3, 5 and 2, giving 5.
    return static_cast<std::int32_t>((dx + dy + dz) / 2);
}

}  // namespace game
