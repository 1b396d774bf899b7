#pragma once
// Base of every unit that walks the level grid. It owns the unit's logical cell, sees the grid
// through its own passability rule, asks the shared A* search for paths and walks them cell by
// cell in a routine resumed once per frame.
#include <vector>

#include "grid/AStarPathfinding.h"
#include "grid/Cell.h"
#include "grid/IPathfinding.h"
#include "grid/MovementGraph.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

namespace game {

class Entity : public platform::Component {
public:
    // The unit's logical cell: the destination of the last move, not the cell being crossed.
    platform::Handle<game::Cell> Cell;
    // World units per second; 0 or less puts the unit on its destination at once.
    float MovementSpeed = 0.0f;
    // True while the movement routine walks a path.
    bool isMoving = false;
    // The routine started by the last Move; cleared by StopMoving.
    platform::RoutineId movementRoutine;
    // While true the walk holds the unit in place; characters mirror the level's pause here.
    bool Pause = false;

    // Wires the unit to its level; nothing on the base.
    virtual void Initialize() {}
    // Frees the unit's cell, then destroys its object.
    virtual void OnDestroyed();
    // Whether the destination of a move is marked taken.
    virtual bool TakeCellWhenMoved() const { return true; }
    // Walks p_path (destination first, origin excluded, as the path search returns it) and
    // makes p_destinationCell the unit's cell. The walk's first step runs inside this call.
    virtual void Move(game::Cell* p_destinationCell, Path p_path);
    // Called each time the walk turns toward its next node.
    virtual void MoveToNextNodeInPathStart(game::Cell* p_nextNode);
    // The walking routine for p_path, not started.
    virtual platform::Routine MovementAnimation(Path p_path, Entity& p_unit);
    // The base rule: not taken and not an obstacle.
    virtual bool IsCellMovableTo(const game::Cell& p_cell) const;
    // The base rule itself, which reads nothing of a unit.
    static bool PassesBaseRule(const game::Cell& p_cell);
    // The rule the movement graph uses; characters add their own.
    virtual bool IsCellTraversable(const game::Cell& p_cell) const;
    // A path from the unit's cell to p_destination over p_cells; empty when there is none.
    virtual Path FindPath(const std::vector<game::Cell*>& p_cells, game::Cell* p_destination);
    // The unit's movement graph over p_cells (evaluated lazily while a search runs).
    virtual MovementGraph GetGraphEdges(const std::vector<game::Cell*>& p_cells) const;

    // Stops the walk where the unit stands; Cell keeps naming the last destination.
    void StopMoving();
    // The cells of p_cells, in order, that IsCellMovableTo accepts.
    std::vector<game::Cell*> GetAvailableDestinations(
        const std::vector<game::Cell*>& p_cells) const;

    // The path search every entity shares. It keeps only scratch storage between searches.
    static AStarPathfinding& Pathfinder() { return _pathfinder; }

protected:
    // Tells the level's shared paths, when the unit is on a level, that cells changed.
    void TellLayoutChanged() const;
    // A node is reached closer than this (squared, on the horizontal plane).
    static constexpr double kReachedDistanceSquared = 1e-10;

private:
    static inline AStarPathfinding _pathfinder;
};

}  // namespace game
