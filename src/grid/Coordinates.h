#pragma once
// Integer (column, row) of a cell, with the cube coordinate z = -x - y for distances.
#include <cstdint>
#include <string>

namespace game {

struct Coordinates {
    std::int32_t x = 0;  // column
    std::int32_t y = 0;  // row

    constexpr Coordinates() = default;
    constexpr Coordinates(std::int32_t p_x, std::int32_t p_y) : x(p_x), y(p_y) {}

    constexpr std::int32_t X() const { return x; }
    constexpr std::int32_t Y() const { return y; }
    constexpr std::int32_t Z() const { return -x - y; }

    static constexpr Coordinates FromOffsetCoordinates(std::int32_t p_x, std::int32_t p_y) {
        return {p_x, p_y};
    }

    // "(x, y, z)", e.g. "(3, 5, -8)".
    std::string ToString() const;
    std::string ToStringOnSeparateLines() const;

    // Half the sum of the three cube-coordinate differences, rounded down.
    std::int32_t DistanceTo(const Coordinates& p_other) const;
    constexpr bool IsEqual(const Coordinates& p_other) const {
        return x == p_other.x && y == p_other.y;
    }
    constexpr bool operator==(const Coordinates& p_other) const { return IsEqual(p_other); }
};

}  // namespace game
