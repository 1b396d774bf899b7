#pragma once
// Creates the cells of a level as children, links each to its up to eight neighbours, finds
// cells by index and passes cell clicks on.
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "grid/Cell.h"
#include "grid/Direction.h"
#include "platform/Component.h"

namespace game {

class CellGrid : public platform::Component {
public:
    static constexpr int CELL_SIZE = 1;
    static constexpr const char* kDefaultCellTemplate = "Cells/CustomSquare";

    void SetCellCount(int p_width, int p_height);
    // No range check: a column outside the grid maps into a neighbouring row.
    int CoordinatesToIndex(int p_x, int p_y) const { return p_x + p_y * cellCountX; }

    // Instantiates the cell template as a child and links the neighbours created before it.
    // Cells must be created row by row from row 0, each row from column 0, with
    // i = CoordinatesToIndex(column, row). Null (and a log line) when the template is missing.
    Cell* CreateCell(int p_column, int p_row, int p_i, GroundType p_groundType);
    // The first cell of Cells whose index is p_index, or null.
    Cell* GetCellWithIndex(int p_index) const;
    // Subscribes OnCellClicked to every cell.
    void SetListeners();
    // Logs "OnCellClicked: (x, y, z)" and forwards the cell to CellClicked.
    void OnCellClicked(Cell* p_sender);

    // All cells in creation order, which is index order.
    const std::vector<Cell*>& Cells() const { return _cells; }
    // For each position in Cells, the positions of the cell's E, N, W and S neighbours (-1 when
    // the slot is empty or holds a cell of another grid). A flat copy of the links for searches,
    // brought up to date whenever a cell's links changed. Searches on several threads may ask at
    // once, as long as no thread changes the grid meanwhile.
    const std::vector<std::array<int, 4>>& OrthogonalNeighbours() const;

    // What a search reads of each cell, by position in Cells: its offset coordinates and step
    // cost, kept up to date as cells change (they tell the grid), so that a search need not
    // touch the cells themselves. The same rule for threads as OrthogonalNeighbours.
    struct SearchCell {
        glm::vec2 offset{0.0f};
        int cost = 0;
    };
    const std::vector<SearchCell>& SearchCells() const;

    // The cells go with the grid: they no longer report themselves gone one by one.
    void OnDestroy() override { _tearingDown = true; }

    int cellCountX = 25;
    int cellCountY = 25;
    platform::Event<CellGrid, Cell*> CellClicked;
    std::string cellTemplate = kDefaultCellTemplate;  // resource path of the cell prefab

private:
    friend class Cell;

    // A cell destroyed on its own leaves the list; the ones after it move up one position.
    void ForgetCell(Cell& p_cell);
    void RebuildIndexLookup() const;
    // A cell's offset or cost changed: its entry in the flat copy follows.
    void OnSearchDataChanged(const Cell& p_cell);

    // The cells are components of this object's children, so they live as long as it does; one
    // destroyed before the grid takes itself out of the list.
    std::vector<Cell*> _cells;
    // Cells whose index is not their position, index -> first position; normally empty.
    mutable std::unordered_map<int, int> _irregular;
    mutable bool _indexDirty = false;  // a cell's index or position changed after creation
    mutable std::vector<std::array<int, 4>> _orthogonal;
    mutable std::atomic<bool> _topologyDirty{true};
    mutable std::vector<SearchCell> _searchCells;
    mutable std::atomic<bool> _searchCellsDirty{true};
    mutable std::mutex _rebuildMutex;  // one rebuild of a flat copy at a time
    bool _tearingDown = false;
};

}  // namespace game
