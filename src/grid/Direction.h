#pragma once
// The eight compass directions a cell links its neighbours by (north is +row, east is +column),
// and the ground a cell is made of.
#include <array>
#include <string_view>

namespace game {

enum class Direction : int { NE = 0, E = 1, SE = 2, N = 3, SW = 4, W = 5, NW = 6, S = 7 };

inline constexpr int kDirectionCount = 8;
// The four orthogonal directions in ascending value order: the order units step in.
inline constexpr std::array<Direction, 4> kOrthogonalDirections = {Direction::E, Direction::N,
                                                                   Direction::W, Direction::S};

// NE-SW, E-W, SE-NW, N-S.
constexpr Direction Opposite(Direction p_direction) {
    const int v = static_cast<int>(p_direction);
    return static_cast<Direction>(v < 4 ? v + 4 : v - 4);
}

enum class GroundType : int { Land = 0, Obstacle = 1 };

constexpr std::string_view GroundTypeName(GroundType p_type) {
    return p_type == GroundType::Obstacle ? "Obstacle" : "Land";
}

}  // namespace game
