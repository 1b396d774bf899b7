/*
 * Builds a grid one cell at a time and hands searches flat copies of what they read from the
 * cells. The position in _cells is the key shared by _gridPosition, _irregular, _orthogonal and
 * _searchCells. Adding or removing a cell only raises dirty flags, and the next reader rebuilds
 * the table it needs. Click handling runs the other way, from each cell's event through the grid
 * to the grid's own event.
 */
#include "grid/CellGrid.h"

#include "grid/CustomSquare.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace game {

// The width is the row stride in every index calculation, so set it before the first CreateCell.
// Existing cells keep their indexes, offsets and links.
void CellGrid::SetCellCount(int p_width, int p_height) {
    cellCountX = p_width;
    cellCountY = p_height;
}

// Both failure returns come before any member changes, so a failed call leaves the list and the
// flags as they were.
Cell* CellGrid::CreateCell(int p_column, int p_row, int p_i, GroundType p_groundType) {
    auto object = GetEngine().GetResources().BuildPrefab(cellTemplate);
    if (!object) {
        platform::Log::Error("CellGrid: no cell template at \"" + cellTemplate + "\"");
        return nullptr;
    }
    auto* square = object->GetComponent<CustomSquare>();
    if (!square) {
        platform::Log::Error("CellGrid: the cell template \"" + cellTemplate +
                             "\" has no CustomSquare");
        return nullptr;
    }
    object->SetName("Cell_" + std::string(GroundTypeName(p_groundType)) + "_" +
                    std::to_string(p_i));
    square->GroundType = p_groundType;
    if (p_groundType == GroundType::Land)
        square->MarkAsReachable();

    // Taken before push_back, so it equals the slot the new cell is about to fill.
    const int position = static_cast<int>(_cells.size());
    square->_gridPosition = position;
    _topologyDirty = true;
    _searchCellsDirty = true;
    _cells.push_back(square);
    // Only a cell out of place needs an entry: index 30 created as the sixth cell stores 30 -> 5.
    if (p_i != position)
        _irregular.emplace(p_i, position);  // keeps the first one, as a scan would find
    // A fresh child has an identity local transform, so placing it is all that is needed.
    GetSceneObject().AddChild(std::move(object));

    square->coordinates = Coordinates(p_column, p_row);
    square->Init(p_i);
    // Joined after Init, whose index is already in the look-up; a later Init tells the grid.
    square->_grid = platform::Handle<CellGrid>(this);
    // Places the cell by its centre: column 3, row 2 sits at (3.5, 0, 2.5).
    square->GetTransform().localPosition =
        glm::vec3(static_cast<float>(p_column) + 0.5f, 0.0f, static_cast<float>(p_row) + 0.5f);
    // Offsets count down towards the last column and row: in a 25 by 25 grid, cell (0, 0) gets
    // (24, 24) and cell (24, 24) gets (0, 0).
    square->OffsetCoord(glm::vec2(static_cast<float>(cellCountX - 1 - p_column),
                                  static_cast<float>(cellCountY - 1 - p_row)));
    square->MovementCost = 1;

    // Only W, S, SW and SE are looked up, as the other four neighbours do not exist yet. At width
    // 25, column 3 of row 2 has index 53 and finds 52, 28, 27 and 29.
    if (p_column > 0)
        square->SetNeighbor(Direction::W, GetCellWithIndex((p_column - 1) + p_row * cellCountX));
    if (p_row > 0) {
        square->SetNeighbor(Direction::S, GetCellWithIndex(p_column + (p_row - 1) * cellCountX));
        if (p_column > 0) {
            square->SetNeighbor(Direction::SW,
                                GetCellWithIndex((p_column - 1) + (p_row - 1) * cellCountX));
        }
        // Without this check the last column would wrap: at width 25, column 24 of row 2 would
        // take index 50, the first cell of its own row, as its SE neighbour.
        if (p_column < cellCountX - 1) {
            square->SetNeighbor(Direction::SE,
                                GetCellWithIndex((p_column + 1) + (p_row - 1) * cellCountX));
        }
    }
    return square;
}

Cell* CellGrid::GetCellWithIndex(int p_index) const {
    // Cells are in index order, so cell k normally sits at position k; the irregular map holds
    // the first position of every index that does not.
    if (_indexDirty)
        RebuildIndexLookup();
    int best = -1;
    if (p_index >= 0 && p_index < static_cast<int>(_cells.size()) &&
        _cells[p_index]->Index() == p_index)
        best = p_index;
    // The lower position wins when an index occurs twice. If the cells at positions 2 and 5 both
    // have index 5, the direct test finds 5 and the map then replaces it with 2.
    if (!_irregular.empty()) {
        auto it = _irregular.find(p_index);
        if (it != _irregular.end() && (best < 0 || it->second < best) &&
            _cells[it->second]->Index() == p_index)
            best = it->second;
    }
    return best < 0 ? nullptr : _cells[best];
}

// Walks upwards and relies on emplace ignoring a key already present, so a duplicate index keeps
// its lowest position.
void CellGrid::RebuildIndexLookup() const {
    _irregular.clear();
    for (int position = 0; position < static_cast<int>(_cells.size()); ++position) {
        if (_cells[position]->Index() != position)
            _irregular.emplace(_cells[position]->Index(), position);
    }
    _indexDirty = false;
}

void CellGrid::ForgetCell(Cell& p_cell) {
    if (_tearingDown)
        return;
    const int position = p_cell._gridPosition;
    // Comparing the pointer as well as the range keeps an outdated position from removing some
    // other cell.
    if (position < 0 || position >= static_cast<int>(_cells.size()) || _cells[position] != &p_cell)
        return;
    _cells.erase(_cells.begin() + position);
    // Removing position 2 of five moves cells 3 and 4 to positions 2 and 3 while their indexes
    // stay, which is why the index look-up must be rebuilt too.
    for (int later = position; later < static_cast<int>(_cells.size()); ++later)
        _cells[later]->_gridPosition = later;
    p_cell._gridPosition = -1;
    p_cell._grid.Reset();
    _indexDirty = true;
    _topologyDirty = true;
    _searchCellsDirty = true;
}

// Double-checked: the acquire load lets readers skip the lock once the table is ready, and the
// second test catches a rebuild that another thread finished while this one waited.
const std::vector<std::array<int, 4>>& CellGrid::OrthogonalNeighbours() const {
    if (!_topologyDirty.load(std::memory_order_acquire))
        return _orthogonal;
    const std::lock_guard<std::mutex> lock(_rebuildMutex);
    if (!_topologyDirty.load(std::memory_order_relaxed))
        return _orthogonal;
    const int count = static_cast<int>(_cells.size());
    _orthogonal.assign(_cells.size(), {-1, -1, -1, -1});
    for (int position = 0; position < count; ++position) {
        for (int k = 0; k < 4; ++k) {
            const Cell* neighbour = _cells[position]->GetNeighbor(kOrthogonalDirections[k]);
            if (!neighbour)
                continue;
            const int at = neighbour->GridPosition();
            // A neighbour in another grid may report a position that is also valid here, so the
            // pointer has to match too.
            if (at >= 0 && at < count && _cells[at] == neighbour)
                _orthogonal[position][k] = at;
        }
    }
    // Stored last with release order, so a thread that sees the flag clear also sees the finished
    // table.
    _topologyDirty.store(false, std::memory_order_release);
    return _orthogonal;
}

// Follows the same locking scheme and mutex as OrthogonalNeighbours but has its own flag, so
// either table can be rebuilt without the other.
const std::vector<CellGrid::SearchCell>& CellGrid::SearchCells() const {
    if (!_searchCellsDirty.load(std::memory_order_acquire))
        return _searchCells;
    const std::lock_guard<std::mutex> lock(_rebuildMutex);
    if (!_searchCellsDirty.load(std::memory_order_relaxed))
        return _searchCells;
    _searchCells.resize(_cells.size());
    for (std::size_t position = 0; position < _cells.size(); ++position)
        _searchCells[position] = {_cells[position]->OffsetCoord(), _cells[position]->MovementCost};
    _searchCellsDirty.store(false, std::memory_order_release);
    return _searchCells;
}

void CellGrid::OnSearchDataChanged(const Cell& p_cell) {
    // While the copy is due for a rebuild, the rebuild reads the new values.
    if (_searchCellsDirty.load(std::memory_order_relaxed))
        return;
    const int position = p_cell._gridPosition;
    // While the flag is clear both vectors have the same length, so this bound also covers the
    // access to _cells.
    if (position >= 0 && position < static_cast<int>(_searchCells.size()) &&
        _cells[position] == &p_cell)
        _searchCells[position] = {p_cell.OffsetCoord(), p_cell.MovementCost};
}

// Reaches only the cells present at the time of the call; one created later is not subscribed.
void CellGrid::SetListeners() {
    for (Cell* cell : _cells)
        cell->CellClicked.Add(this, &CellGrid::OnCellClicked);
}

void CellGrid::OnCellClicked(Cell* p_sender) {
    if (!p_sender)
        return;
    platform::Log::Info("OnCellClicked: " + p_sender->GetCoordinates().ToString());
    CellClicked.Raise(p_sender);
}

}  // namespace game
