#pragma once
// A tower slot of the level, and the tower built on it. Every slot carries one, dormant until
// the engineer's work ends and the level builds it; a built tower takes the stats of the
// player's upgrade level of its kind, is a target for the enemies and fires missiles at the
// first of them in its range.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/InjectableBehaviour.h"
#include "grid/Coordinates.h"
#include "grid/GameCell.h"
#include "level/LevelFwd.h"
#include "platform/Handle.h"
#include "units/ITargetable.h"
#include "units/TowerData.h"

namespace game {

class AppController;
class CharacterEnemy;
class EnemyCellIndex;
class MuzzleFlash;

class Tower : public InjectableBehaviour<AppController>, public ITargetable {
public:
    static constexpr const char* kTowersFolder = "Towers/";

    // Unset until built.
    std::shared_ptr<game::TowerData> TowerData;
    // The slot's cell, set by the level when it spawns the slot.
    platform::Handle<game::GameCell> GameCell;
    float DMG = 10.0f;  // damage of one missile
    // Holds the tower's model: the empty slot's pad until built.
    platform::Handle<platform::SceneObject> Asset;
    // Resource path of the missile template.
    std::string Particle;
    bool IsBuilt = false;

    static constexpr float kMissileFlight = 0.1f;  // seconds from the tower to its target

    void Start() override;
    // Counts down to the next shot and fires at the first enemy in range, then tests the
    // missiles in flight; nothing while the level is paused or the slot is empty.
    void Update() override;
    void OnDestroy() override;

    // The player's upgrade level of this tower's kind; 0 when never upgraded.
    int GetTowerUpgrade() const;
    // Turns the slot into a built tower of the record's kind, at the current upgrade level.
    // A kind without a row in the Tower sheet is refused with an error (its stats would all
    // read 0: a shot every frame at its own cell); false then, and the slot stays empty.
    bool BuildTower(std::shared_ptr<game::TowerData> p_towerData);
    // MaxHP and DMG again for the current upgrade level; the rest keeps its values.
    void Upgrade();

    float FireRate() const { return _fireRate; }  // seconds between shots
    float Radius() const { return _radius; }      // range in cells
    // The missiles in flight.
    const std::vector<platform::Handle<platform::SceneObject>>& Missiles() const {
        return _missiles;
    }
    // A missile inside an enemy's collider hits it: the impact effect, then the damage. One
    // missile hurts one enemy at most.
    void CheckMissiles();

    // ITargetable.
    platform::SceneObject& SceneObject() const override { return GetSceneObject(); }
    float MaxHP() const override { return _maxHP; }
    void MaxHP(float p_value) { _maxHP = p_value; }
    // Kept in the record; 0 on an empty slot.
    float HP() const override { return TowerData ? TowerData->Hp : 0.0f; }
    void HP(float p_value);
    // A hit effect, then the damage; at 0 hit points the level destroys the tower. A tower
    // already destroyed takes no more damage.
    bool DoDamage(float p_damage) override;
    bool IsKilled() const override { return _isKilled; }
    void MarkKilled() { _isKilled = true; }
    // The Tower sheet's "HitFX" of the tower's kind, read at every call.
    std::string HitFX() const override;
    // The Tower sheet's "MissileImpactFX" of the tower's kind, read at every hit.
    std::string MissileImpactFX() const;

private:
    // The stats of the five-level lists at upgrade level p_upgrade.
    void ReadStats(int p_upgrade, bool p_all);
    void Fire(CharacterEnemy& p_enemy);
    // Turns the model about the vertical axis only, toward p_target.
    void Aim(const glm::vec3& p_target);
    Coordinates GridCell() const;
    EnemyCellIndex* Enemies(game::Level& p_level);

    float _maxHP = 100.0f;
    bool _isKilled = false;
    platform::Handle<game::Level> _level;
    float _delta = 0.0f;  // seconds until the tower may fire again
    float _fireRate = 0.0f;
    float _radius = 0.0f;
    std::vector<platform::Handle<platform::SceneObject>> _missiles;
    std::vector<platform::Handle<platform::SceneObject>> _flying;  // reused copy of _missiles
    platform::Handle<EnemyCellIndex> _enemies;
    platform::Handle<MuzzleFlash> _muzzle;  // on the built model, when it has one
    bool _joinedTargets = false;
    bool _toldNoMissile = false;
};

}  // namespace game
