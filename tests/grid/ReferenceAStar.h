#pragma once
// The oracle for the game's A*: the search written the plain way (grid/LiteralAStar.h, which the
// level's paths can also switch the game to), under the names the tests and the pathfinding
// benchmark use. Slow on purpose; every path of the fast search is compared with it.
#include <utility>
#include <vector>

#include "grid/LiteralAStar.h"

namespace reference {

using game::literal::EdgeMap;
using game::literal::FindPath;
using game::literal::NeighbourMap;

template <class Traversable>
EdgeMap BuildGraph(const std::vector<game::Cell*>& p_cells, const game::Cell* p_ownCell,
                   Traversable&& p_traversable) {
    return game::literal::BuildGraph(
        p_cells, p_ownCell, game::literal::CellRule(std::forward<Traversable>(p_traversable)));
}

}  // namespace reference
