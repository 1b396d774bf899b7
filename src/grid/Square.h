#pragma once
// A square cell: distances are half the Manhattan distance of the offset coordinates.
#include <cmath>

#include "grid/Cell.h"

namespace game {

// Half of |dx| + |dy| between two offset coordinates, summed as a float, truncated and
// halved with integer division. Shared by Square and the fast path of the A* search.
inline int SquareDistance(glm::vec2 p_a, glm::vec2 p_b) {
    const float manhattan = std::abs(p_a.x - p_b.x) + std::abs(p_a.y - p_b.y);
    return static_cast<int>(manhattan) / 2;
}

class Square : public Cell {
public:
    using Cell::GetDistance;
    // Final so that searches may compute it from the offset coordinates directly.
    int GetDistance(const Cell* p_other) const final;
};

}  // namespace game
