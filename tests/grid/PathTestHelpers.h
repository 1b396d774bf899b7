#pragma once
// Shared by the path tests: paths as coordinates, and the game's and the reference's answers
// to the same request.
#include <ostream>
#include <vector>

#include "grid/IPathfinding.h"
#include "grid/ReferenceAStar.h"

namespace game {
// Lets test failures print coordinates as the game writes them.
inline void PrintTo(const Coordinates& p_coordinates, std::ostream* p_out) {
    *p_out << p_coordinates.ToString();
}
}  // namespace game

namespace gridtest {

inline std::vector<game::Coordinates> CoordinatesOf(const game::Path& p_path) {
    std::vector<game::Coordinates> out;
    for (const auto& cell : p_path)
        out.push_back(cell ? cell->GetCoordinates() : game::Coordinates(-99, -99));
    return out;
}

inline std::vector<game::Coordinates> CoordinatesOf(const std::vector<game::IGraphNode*>& p_path) {
    std::vector<game::Coordinates> out;
    for (const auto* node : p_path)
        out.push_back(node->GetCoordinates());
    return out;
}

// Same cells in the same order (identity, not just coordinates).
inline bool SamePath(const game::Path& p_game, const std::vector<game::IGraphNode*>& p_reference) {
    if (p_game.size() != p_reference.size())
        return false;
    for (std::size_t i = 0; i < p_game.size(); ++i) {
        if (p_game[i].Get() != p_reference[i])
            return false;
    }
    return true;
}

}  // namespace gridtest
