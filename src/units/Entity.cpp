#include "units/Entity.h"

#include <algorithm>
#include <cmath>

#include "grid/CustomSquare.h"
#include "level/LevelPaths.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace game {
namespace {

// Where p_world lies in the space of p_unit's parent, the space its local position is in.
// Cells are children of the grid object, the unit is not: positions are compared only after
// both are in the unit's space, so a walk ends on its cell whatever the grid's scale.
glm::vec3 InUnitSpace(const platform::SceneObject& p_unit, const glm::vec3& p_world) {
    const platform::SceneObject* parent = p_unit.GetParent();
    return parent ? parent->GetTransform().InverseTransformPoint(p_world) : p_world;
}

glm::vec3 CellPointFor(const platform::SceneObject& p_unit, const game::Cell& p_cell) {
    return InUnitSpace(p_unit, p_cell.GetTransform().GetPosition());
}

}  // namespace

void Entity::TellLayoutChanged() const {
    if (LevelPaths* paths = GetSceneObject().GetComponentInParent<LevelPaths>())
        paths->OnLayoutChanged();
}

void Entity::OnDestroyed() {
    if (game::Cell* cell = Cell.Get(); cell && cell->IsTaken) {
        cell->IsTaken = false;
        TellLayoutChanged();
    }
    GetSceneObject().Destroy();
}

void Entity::StopMoving() {
    if (movementRoutine)
        StopRoutine(movementRoutine);
    movementRoutine = {};
    isMoving = false;
}

void Entity::Move(game::Cell* p_destinationCell, Path p_path) {
    // A walk still waiting out its paused first frame has isMoving false; it goes too, so
    // that two walks never pull the unit at once.
    if (isMoving || movementRoutine)
        StopMoving();
    // Taking and freeing cells changes what the others may cross, with no event of the level.
    bool changed = false;
    if (game::Cell* cell = Cell.Get()) {
        changed = cell->IsTaken;
        cell->IsTaken = false;
    }
    Cell = p_destinationCell;
    if (p_destinationCell) {
        changed = changed || p_destinationCell->IsTaken != TakeCellWhenMoved();
        p_destinationCell->IsTaken = TakeCellWhenMoved();
    }
    if (changed)
        TellLayoutChanged();

    if (MovementSpeed > 0.0f) {
        movementRoutine = StartRoutine(MovementAnimation(std::move(p_path), *this));
    } else if (p_destinationCell) {
        platform::Transform& transform = GetTransform();
        const glm::vec3 target = CellPointFor(GetSceneObject(), *p_destinationCell);
        transform.localPosition = {target.x, transform.localPosition.y, target.z};
    }
}

void Entity::MoveToNextNodeInPathStart(game::Cell*) {}

platform::Routine Entity::MovementAnimation(Path p_path, Entity& p_unit) {
    // Checked once only: a walk asked for while paused starts a frame later whatever the flag.
    if (p_unit.Pause)
        co_await platform::NextFrame{};
    p_unit.isMoving = true;
    std::reverse(p_path.begin(), p_path.end());
    for (const platform::Handle<game::Cell>& node : p_path) {
        p_unit.MoveToNextNodeInPathStart(node.Get());
        // Set when a step lands on the node, so that rounding in the space change can never
        // keep the unit a hair away from it for ever.
        bool landed = false;
        while (true) {
            const game::Cell* cell = node.Get();
            if (!cell) {
                // The grid went away under the walk.
                p_unit.isMoving = false;
                co_return;
            }
            platform::Transform& transform = p_unit.GetTransform();
            const glm::vec3 target = CellPointFor(p_unit.GetSceneObject(), *cell);
            const glm::vec3 position = transform.localPosition;
            const double dx = static_cast<double>(target.x) - position.x;
            const double dz = static_cast<double>(target.z) - position.z;
            const double distanceSquared = dx * dx + dz * dz;
            if (landed || distanceSquared < kReachedDistanceSquared)
                break;
            if (!p_unit.Pause) {
                const double step = static_cast<double>(p_unit.GetEngine().GetTime().deltaTime) *
                                    p_unit.MovementSpeed;
                const double distance = std::sqrt(distanceSquared);
                if (distance <= step) {
                    transform.localPosition = {target.x, position.y, target.z};
                    landed = true;
                } else if (step > 0.0) {
                    const double t = step / distance;
                    transform.localPosition = {static_cast<float>(position.x + dx * t), position.y,
                                               static_cast<float>(position.z + dz * t)};
                }
            }
            co_await platform::NextFrame{};
        }
    }
    p_unit.isMoving = false;
}

bool Entity::IsCellMovableTo(const game::Cell& p_cell) const {
    return PassesBaseRule(p_cell);
}

bool Entity::PassesBaseRule(const game::Cell& p_cell) {
    if (p_cell.IsTaken)
        return false;
    const auto* square = dynamic_cast<const CustomSquare*>(&p_cell);
    return !square || square->GroundType != GroundType::Obstacle;
}

bool Entity::IsCellTraversable(const game::Cell& p_cell) const {
    return Entity::IsCellMovableTo(p_cell);
}

MovementGraph Entity::GetGraphEdges(const std::vector<game::Cell*>& p_cells) const {
    return MovementGraph(p_cells, Cell.Get(),
                         [this](const game::Cell& p_cell) { return IsCellTraversable(p_cell); });
}

Path Entity::FindPath(const std::vector<game::Cell*>& p_cells, game::Cell* p_destination) {
    const game::Cell* origin = Cell.Get();
    if (!origin || !p_destination)
        return {};
    return _pathfinder.FindPath(GetGraphEdges(p_cells), origin, p_destination);
}

std::vector<game::Cell*> Entity::GetAvailableDestinations(
    const std::vector<game::Cell*>& p_cells) const {
    std::vector<game::Cell*> out;
    for (game::Cell* cell : p_cells) {
        if (cell && IsCellMovableTo(*cell))
            out.push_back(cell);
    }
    return out;
}

}  // namespace game
