/*
 * Gives units on the level grid their shared behaviour: taking hits and dying, driving the
 * animator, finding paths and turning to face cells. Initialize has to run first, because the
 * pause and the cell lookups go through the level handle it stores. A walk starts in MoveTo, which
 * notes the own cell and the path target, asks the virtual FindPath and SearchPath for a path, and
 * hands the result to Move. The path target must be in place before the search, since
 * IsCellTraversable reads it. Without a level the cell lookups give null, and a walk ends in a
 * warning.
 */
#include "units/Character.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "grid/CellGrid.h"
#include "level/Level.h"
#include "level/LevelSounds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "units/Animator.h"
#include "units/CharacterOffset.h"
#include "units/Particles.h"
#include "units/Tower.h"

namespace game {

void Character::Initialize() {
    _level = GetSceneObject().GetComponentInParent<game::Level>();
    if (!_level)
        platform::Log::Warning(GetName() + ": no level among the parents");
    // Turning is applied to the child that carries a CharacterOffset when there is one, otherwise
    // to the whole object, so a rotation point is set either way.
    auto* offset = GetSceneObject().GetComponentInChildren<CharacterOffset>(true);
    _rotationPoint = offset ? &offset->GetSceneObject() : &GetSceneObject();
    // Kill takes this subscription back, so a dead character no longer reacts to the pause.
    if (game::Level* level = _level.Get())
        level->OnPause.Add(this, &Character::OnPause);
}

void Character::OnPause() {
    // The event passes no state along, so the flag is read back from the level.
    Pause = IsLevelPaused();
    // Not part of the rules, only of the look: a paused level shows its characters still.
    if (Animator* animator = GetAnimator())
        animator->speed = Pause ? 0.0f : 1.0f;
}

bool Character::IsLevelPaused() const {
    const game::Level* level = _level.Get();
    return level && level->IsPaused();
}

// Damage and death ---------------------------------------------------------------------------

bool Character::DoDamage(float p_damage) {
    // Shown ahead of the death branch, so the killing hit has its effect too. An empty name means
    // no effect.
    const std::string effect = HitFX();
    if (!effect.empty())
        Particles::Spawn(GetSceneObject(), effect, GetTransform().GetPosition());
    _hp -= p_damage;
    // Exactly 0 counts as dead. From the default 100, a hit of 60 leaves 40 and returns false; a
    // second one leaves -20, kills and returns true.
    if (_hp <= 0.0f) {
        Kill();
        PlaySound(KilledSound());
        return true;
    }
    PlaySound(DamagedSound());
    return false;
}

void Character::Kill() {
    if (game::Level* level = _level.Get())
        level->OnPause.Remove(this, &Character::OnPause);
    StopMoving();
    _isKilled = true;
    PlayAnimation(AnimationsEnum::Death);
    // The wait runs in a routine, so Kill returns at once: the unit already counts as killed while
    // its death animation still plays. KillAnimationFinished is virtual, which lets a subclass
    // decide what happens to the body.
    StartRoutine(KillRoutine());
}

platform::Routine Character::KillRoutine() {
    co_await platform::Seconds{kDeathDuration};
    KillAnimationFinished();
}

void Character::PlaySound(const char* p_sound) {
    if (p_sound)
        PlayLevelSound(GetEngine(), p_sound);
}

// Animation ----------------------------------------------------------------------------------

Animator* Character::GetAnimator() const {
    // The handle is mutable so that this const getter can keep what it finds. A failed search is
    // not remembered and runs again on the next call.
    if (!_animator)
        _animator = GetSceneObject().GetComponentInChildren<Animator>(true);
    return _animator.Get();
}

void Character::PlayAnimation(AnimationsEnum p_animation) {
    const int value = static_cast<int>(p_animation);
    // Tested before the animator lookup, so a bad value throws even on a unit without an animator.
    // The bounds are the first and last enumerators; one added after Build must move the upper
    // bound.
    if (value < static_cast<int>(AnimationsEnum::Idle) ||
        value > static_cast<int>(AnimationsEnum::Build))
        throw std::out_of_range(
            "Specified argument was out of the range of valid values. "
            "(Parameter 'animation', actual value " +
            std::to_string(value) + ")");
    Animator* animator = GetAnimator();
    if (!animator)
        return;
    switch (p_animation) {
        case AnimationsEnum::Idle:
            // Only the speed changes here; a weapon type set by Attack or Build stays until Walk
            // or Death puts it back to 0.
            animator->SetFloat(Animator::kSpeed, 0.0f);
            break;
        case AnimationsEnum::Walk:
            animator->SetInteger(Animator::kWeaponType, 0);
            animator->SetFloat(Animator::kSpeed, MovementSpeed);
            break;
        case AnimationsEnum::Death:
            animator->SetInteger(Animator::kWeaponType, 0);
            animator->SetFloat(Animator::kSpeed, 0.0f);
            animator->SetBool(Animator::kDeath, true);
            break;
        case AnimationsEnum::Attack:
        case AnimationsEnum::Build:
            animator->SetFloat(Animator::kSpeed, 0.0f);
            animator->SetInteger(Animator::kWeaponType, Animator::kWorkWeapon);
            animator->SetInteger(Animator::kMeleeType, 0);
            break;
    }
}

// Cells and paths ----------------------------------------------------------------------------

GameCell* Character::GameCellAt(const glm::vec3& p_position) const {
    const game::Level* level = _level.Get();
    return level ? level->GetGameCell(p_position) : nullptr;
}

GameCell* Character::GetCurrentCell() const {
    return GameCellAt(GetTransform().GetPosition());
}

bool Character::IsCellTraversable(const game::Cell& p_cell) const {
    // The answer depends on the current path request, so the same cell may be open for one walk
    // and closed for the next.
    return IsTraversableTowards(p_cell, _pathTarget.Get());
}

bool Character::IsTraversableTowards(const game::Cell& p_cell, const game::Cell* p_pathTarget) {
    if (!PassesBaseRule(p_cell))
        return false;
    // The target is let through before its type is looked at, otherwise no path could end on a
    // resource or a built tower. The base rule above still applies to it.
    if (&p_cell == p_pathTarget)
        return true;
    const GameCell* gameCell = p_cell.GetComponent<GameCell>();
    if (!gameCell)
        return true;
    switch (gameCell->CellType) {
        case GameCell::CellTypeEnum::Resource:
        case GameCell::CellTypeEnum::Blocker:
        case GameCell::CellTypeEnum::Water:
            return false;
        case GameCell::CellTypeEnum::Tower: {
            const game::Tower* tower = gameCell->Tower.Get();
            // A tower cell blocks only while it holds a tower that is built; an empty or
            // unfinished site can be crossed.
            return !(tower && tower->IsBuilt);
        }
        case GameCell::CellTypeEnum::Walkable:
        case GameCell::CellTypeEnum::SpawnPoint:
            return true;
    }
    return true;
}

Path Character::FindPath(const std::vector<game::Cell*>& p_cells, game::Cell* p_destination) {
    GameCell* current = GetCurrentCell();
    Cell = current ? current->Cell() : nullptr;
    // Set before the search, because the traversal test makes its exception for this cell.
    _pathTarget = p_destination;
    if (!Cell) {
        platform::Log::Warning(GetName() + ": stands off the grid; no path");
        return {};
    }
    return SearchPath(p_cells, p_destination);
}

Path Character::SearchPath(const std::vector<game::Cell*>& p_cells, game::Cell* p_destination) {
    // The qualified name matters: a plain FindPath would call the override above, which calls
    // SearchPath again without end.
    return Entity::FindPath(p_cells, p_destination);
}

void Character::MoveToNextNodeInPathStart(game::Cell* p_nextNode) {
    GameCell* current = GetCurrentCell();
    RotateToCell(current ? current->Cell() : nullptr, p_nextNode);
}

void Character::MoveTo(game::Cell* p_targetCell, bool p_nextToTarget) {
    const game::Level* level = _level.Get();
    const game::CellGrid* grid = level ? level->CellGrid() : nullptr;
    if (!grid || !p_targetCell) {
        platform::Log::Warning(GetName() + ": nowhere to walk to");
        return;
    }
    GameCell* current = GetCurrentCell();
    Cell = current ? current->Cell() : nullptr;
    _pathTarget = p_targetCell;
    Path path = FindPath(grid->Cells(), p_targetCell);
    game::Cell* destination = p_targetCell;
    // Paths are stored destination first. For {T, B, A} the target T is dropped, leaving {B, A}
    // with B as the new destination.
    if (p_nextToTarget && path.size() > 1) {
        path.erase(path.begin());
        destination = path.front().Get();
    }
    Move(destination, std::move(path));
}

void Character::MoveTo(const platform::SceneObject& p_object, bool p_nextToTarget) {
    // Stops before the lookup, so the unit halts even when the object turns out to be off the
    // grid.
    StopMoving();
    GameCell* target = GameCellAt(p_object.GetTransform().GetPosition());
    if (!target) {
        platform::Log::Warning(GetName() + ": \"" + p_object.GetName() +
                               "\" is not on the grid; not walking there");
        return;
    }
    MoveTo(target->Cell(), p_nextToTarget);
}

bool Character::IsOnOrNextTo(const game::Cell* p_a, const game::Cell* p_b) {
    if (!p_a || !p_b)
        return false;
    if (p_a == p_b)
        return true;
    const Coordinates a = p_a->GetCoordinates();
    const Coordinates b = p_b->GetCoordinates();
    // One axis must match and the other differ by less than 2: (3,4) and (3,5) pass, (3,4) and
    // (4,5) fail because neither axis matches.
    return (a.x == b.x && std::abs(a.y - b.y) < 2) || (a.y == b.y && std::abs(a.x - b.x) < 2);
}

bool Character::IsOnOrNextTo(const GameCell* p_targetCell) const {
    const GameCell* current = GetCurrentCell();
    return current && p_targetCell && IsOnOrNextTo(current->Cell(), p_targetCell->Cell());
}

bool Character::IsOnOrNextTo(const platform::SceneObject& p_object) const {
    return IsOnOrNextTo(GameCellAt(p_object.GetTransform().GetPosition()));
}

// Facing -------------------------------------------------------------------------------------

void Character::RotateToCell(const game::Cell* p_fromCell, const game::Cell* p_toCell) {
    platform::SceneObject* point = _rotationPoint.Get();
    if (!p_fromCell || !p_toCell || !point)
        return;
    const Coordinates from = p_fromCell->GetCoordinates();
    const Coordinates to = p_toCell->GetCoordinates();
    // The x axis is compared first and wins over y: from (2,2) to (3,5) the yaw is 90, not 0.
    float yaw = 0.0f;
    if (from.x < to.x)
        yaw = 90.0f;
    else if (to.x < from.x)
        yaw = -90.0f;
    else if (from.y < to.y)
        yaw = 0.0f;
    else if (to.y < from.y)
        yaw = 180.0f;
    else
        return;
    // The rotation is replaced, not added to, so the turn is immediate and repeating it changes
    // nothing.
    point->GetTransform().localRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
}

void Character::RotateToCell(const game::Cell* p_cell) {
    GameCell* current = GetCurrentCell();
    RotateToCell(current ? current->Cell() : nullptr, p_cell);
}

void Character::RotateToSceneObject(const platform::SceneObject& p_object) {
    GameCell* target = GameCellAt(p_object.GetTransform().GetPosition());
    // An object off the grid gives a null cell, which leaves the facing as it was.
    RotateToCell(target ? target->Cell() : nullptr);
}

}  // namespace game
