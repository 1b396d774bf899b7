/*
 * Sets up a movement graph that reads passability from a caller's flat array, which it views but
 * does not copy.
 */
#include "grid/MovementGraph.h"

#include <string>

#include "platform/Log.h"

namespace game {

MovementGraph::MovementGraph(const std::vector<Cell*>& p_cells, const Cell* p_ownCell,
                             std::span<const std::uint8_t> p_passable, const Cell* p_target,
                             bool p_targetPassable)
    : _cells(&p_cells), _ownCell(p_ownCell), _flat(true), _targetPassable(p_targetPassable) {
    FindGrid();
    // On a length mismatch the view stays empty and _targetId stays -1, so IsTraversableAt refuses
    // every position, the target included.
    if (p_passable.size() != p_cells.size()) {
        platform::Log::Error("MovementGraph: a passability array of " +
                             std::to_string(p_passable.size()) + " entries for " +
                             std::to_string(p_cells.size()) + " cells; no cell is passable");
        return;
    }
    _passable = p_passable;
    _targetId = IdOf(p_target);
}

}  // namespace game
