#pragma once
// A headless engine holding one cell grid built the way the level builds it, plus seeded
// obstacle layouts for path tests and the pathfinding benchmark.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "content/CellTemplate.h"
#include "grid/CellGrid.h"
#include "grid/CustomSquare.h"
#include "platform/Engine.h"

namespace gridtest {

class TestGrid {
public:
    // Cells created row by row with index = column + row * width; p_obstacle(column, row)
    // chooses the ground.
    template <class IsObstacle>
    TestGrid(int p_width, int p_height, IsObstacle&& p_obstacle)
        : _engine(std::make_unique<platform::Engine>()) {
        game::RegisterCellTemplate(_engine->GetResources());
        _grid = &_engine->CreateObject("CellGrid").AddComponent<game::CellGrid>();
        _grid->SetCellCount(p_width, p_height);
        for (int row = 0; row < p_height; ++row) {
            for (int column = 0; column < p_width; ++column) {
                _grid->CreateCell(
                    column, row, _grid->CoordinatesToIndex(column, row),
                    p_obstacle(column, row) ? game::GroundType::Obstacle : game::GroundType::Land);
            }
        }
    }
    TestGrid(int p_width, int p_height)
        : TestGrid(p_width, p_height, [](int, int) { return false; }) {}

    platform::Engine& Engine() { return *_engine; }
    game::CellGrid& Grid() { return *_grid; }
    const std::vector<game::Cell*>& Cells() const { return _grid->Cells(); }
    game::CustomSquare* At(int p_column, int p_row) const {
        return static_cast<game::CustomSquare*>(
            _grid->GetCellWithIndex(_grid->CoordinatesToIndex(p_column, p_row)));
    }
    game::CustomSquare* AtIndex(int p_index) const {
        return static_cast<game::CustomSquare*>(_grid->Cells()[p_index]);
    }

    // Re-rolls every cell's ground: obstacles with the given probability in percent.
    void RandomizeObstacles(std::mt19937& p_random, int p_percent) {
        for (game::Cell* cell : Cells()) {
            static_cast<game::CustomSquare*>(cell)->GroundType =
                static_cast<int>(p_random() % 100) < p_percent ? game::GroundType::Obstacle
                                                               : game::GroundType::Land;
        }
    }

private:
    std::unique_ptr<platform::Engine> _engine;
    game::CellGrid* _grid = nullptr;
};

// The base rule of a walking unit: not taken and not an obstacle.
inline bool WalkableByUnit(const game::Cell& p_cell) {
    return !p_cell.IsTaken &&
           static_cast<const game::CustomSquare&>(p_cell).GroundType != game::GroundType::Obstacle;
}

}  // namespace gridtest
