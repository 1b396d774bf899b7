#pragma once
// Base of every walking combatant, the playable characters and the enemies: hit points, damage
// with a hit effect and a sound, death with its animation and a delayed end, the animator's
// parameters, turning to face cells, and where on the grid the character stands.
#include <string>

#include "grid/GameCell.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "units/Entity.h"
#include "units/ITargetable.h"
#include "units/UnitsFwd.h"

namespace platform {
class SceneObject;
}

namespace game {

class Level;

class Character : public Entity, public ITargetable {
public:
    enum class AnimationsEnum : int { Idle = 0, Walk = 1, Death = 2, Attack = 3, Build = 4 };

    // Seconds from Kill to KillAnimationFinished.
    static constexpr float kDeathDuration = 1.5f;

    Character() { JoinGroup<ITargetable>(this); }

    // Finds the level among the parents, chooses the rotation point and follows the level's
    // pause.
    void Initialize() override;
    // Copies the level's paused flag into Pause (and holds the animation while paused).
    void OnPause();

    // ITargetable ------------------------------------------------------------------------------
    platform::SceneObject& SceneObject() const override { return GetSceneObject(); }
    bool IsKilled() const override { return _isKilled; }
    float HP() const override { return _hp; }
    virtual void HP(float p_value) { _hp = p_value; }
    float MaxHP() const override { return _maxHP; }
    virtual void MaxHP(float p_value) { _maxHP = p_value; }
    std::string HitFX() const override { return _hitFX; }
    // The hit effect, then the damage (no lower clamp, no test of IsKilled: callers never hit
    // a dead character); at 0 or below the character dies. True when this hit killed it.
    bool DoDamage(float p_damage) override;
    // Stops following the pause, stops walking, plays the death and, 1.5 s later, calls
    // KillAnimationFinished.
    virtual void Kill();
    // Called 1.5 s after Kill; nothing on the base.
    virtual void KillAnimationFinished() {}

    // Sets the animator's parameters for p_animation; nothing without an animator. A value
    // outside the enumeration throws std::out_of_range naming "animation".
    void PlayAnimation(AnimationsEnum p_animation);

    // Movement on the level ------------------------------------------------------------------
    // Characters never mark cells as taken.
    bool TakeCellWhenMoved() const override { return false; }
    // The entity rule, then: the cell of the current path request is passable; resources,
    // blockers, water and built towers are not.
    bool IsCellTraversable(const game::Cell& p_cell) const override;
    // The same rule while p_pathTarget is the cell of the path request (null: none). It reads
    // nothing of a character, so every character sees the grid alike.
    static bool IsTraversableTowards(const game::Cell& p_cell, const game::Cell* p_pathTarget);
    // Takes the cell under the character as its own and p_destination as the path target first.
    Path FindPath(const std::vector<game::Cell*>& p_cells, game::Cell* p_destination) override;
    // Turns to face each next cell of the walk.
    void MoveToNextNodeInPathStart(game::Cell* p_nextNode) override;
    // Walks to p_targetCell, or with p_nextToTarget to the cell before it on the path (onto
    // the target itself when it is the only cell of the path).
    void MoveTo(game::Cell* p_targetCell, bool p_nextToTarget);
    // Stops, then MoveTo the cell under p_object.
    void MoveTo(const platform::SceneObject& p_object, bool p_nextToTarget);

    // The game cell under the character, or null off the grid or without a level.
    GameCell* GetCurrentCell() const;
    // The same cell, or orthogonal neighbours (diagonal ones do not count).
    static bool IsOnOrNextTo(const game::Cell* p_a, const game::Cell* p_b);
    bool IsOnOrNextTo(const GameCell* p_targetCell) const;
    bool IsOnOrNextTo(const platform::SceneObject& p_object) const;

    // Turns the rotation point: 90 toward +x, -90 toward -x, else 0 toward +y (rows), 180
    // toward -y; nothing for the same cell or a missing one.
    void RotateToCell(const game::Cell* p_fromCell, const game::Cell* p_toCell);
    void RotateToCell(const game::Cell* p_cell);
    void RotateToSceneObject(const platform::SceneObject& p_object);

    game::Level* GetLevel() const { return _level.Get(); }
    platform::SceneObject* RotationPoint() const { return _rotationPoint.Get(); }
    // The character's animator (looked up once found), or null.
    Animator* GetAnimator() const;

protected:
    // The search behind FindPath once the own cell and the path target are set: the entity's
    // A* here; a subclass may answer from elsewhere, the same path.
    virtual Path SearchPath(const std::vector<game::Cell*>& p_cells, game::Cell* p_destination);
    // The one-shot sounds of a hit survived and of death; none on the base.
    virtual const char* DamagedSound() const { return nullptr; }
    virtual const char* KilledSound() const { return nullptr; }
    void PlaySound(const char* p_sound);
    // The game cell under a world position, or null.
    GameCell* GameCellAt(const glm::vec3& p_position) const;
    // Whether the level is paused; false without a level.
    bool IsLevelPaused() const;

    std::string _hitFX;
    platform::Handle<game::Level> _level;

private:
    platform::Routine KillRoutine();

    float _hp = 100.0f;
    float _maxHP = 100.0f;
    bool _isKilled = false;
    platform::Handle<platform::SceneObject> _rotationPoint;
    mutable platform::Handle<Animator> _animator;
    platform::Handle<game::Cell> _pathTarget;
};

}  // namespace game
