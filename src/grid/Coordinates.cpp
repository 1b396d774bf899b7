#include "grid/Coordinates.h"

#include <cstdlib>

namespace game {

std::string Coordinates::ToString() const {
    return "(" + std::to_string(X()) + ", " + std::to_string(Y()) + ", " + std::to_string(Z()) +
           ")";
}

std::string Coordinates::ToStringOnSeparateLines() const {
    return std::to_string(X()) + "\n" + std::to_string(Y()) + "\n" + std::to_string(Z());
}

std::int32_t Coordinates::DistanceTo(const Coordinates& p_other) const {
    // Widened so that far-apart extremes cannot overflow; the result fits again after halving.
    const std::int64_t dx = std::llabs(std::int64_t{X()} - p_other.X());
    const std::int64_t dy = std::llabs(std::int64_t{Y()} - p_other.Y());
    const std::int64_t dz = std::llabs(std::int64_t{Z()} - p_other.Z());
    return static_cast<std::int32_t>((dx + dy + dz) / 2);
}

}  // namespace game
