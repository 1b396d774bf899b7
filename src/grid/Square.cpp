/*
 * Measures the distance between square cells through SquareDistance; a null cell logs an error and
 * gives 0.
 */
#include "grid/Square.h"

#include "platform/Log.h"

namespace game {

int Square::GetDistance(const Cell* p_other) const {
    if (!p_other) {
        platform::Log::Error("Square.GetDistance: the other node is not a cell");
        return 0;
    }
    return SquareDistance(OffsetCoord(), p_other->OffsetCoord());
}

}  // namespace game
