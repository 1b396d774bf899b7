/*
 * Carries a slot from empty to built to destroyed. BuildTower takes a shared record, reads the
 * sheet's stats for it and swaps the pad for the model. From then on Update counts down, asks the
 * level's enemy index for a target and lets Fire launch a missile, while CheckMissiles tests the
 * missiles in flight and passes damage to the enemy hit. Hit points live in the record, so
 * TowerData has to be set before they are written. Level, index and missiles are held by handles
 * and tested at use, because they can go before the tower does.
 */
#include "units/Tower.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "level/LevelSounds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/tween/TweenService.h"
#include "progression/LevelModel.h"
#include "progression/ModelsExtension.h"
#include "units/CharacterEnemy.h"
#include "units/EnemyCellIndex.h"
#include "units/MissileProjectile.h"
#include "units/MuzzleFlash.h"
#include "units/Particles.h"
#include "units/UpgradeTables.h"

namespace game {
namespace {

// The Tower sheet's p_column for the kind of p_data; empty without the sheet or the data.
std::string TowerText(AppController* p_controller, const TowerData* p_data,
                      std::string_view p_column) {
    auto* definitions = p_controller ? p_controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions || !p_data)
        return {};
    return definitions->Tower.GetValue(p_data->TowerId, p_column);
}

}  // namespace

void Tower::Start() {
    _level = GetSceneObject().GetComponentInParent<game::Level>();
}

void Tower::Update() {
    if (!IsBuilt || _isKilled)
        return;
    game::Level* level = _level.Get();
    if (!level || level->IsPaused())
        return;
    // The countdown keeps falling below zero while nobody is in range, so the tower fires in the
    // first frame an enemy comes in. With a fire rate of 0.5 and frames of 0.2 s it reads 0.3,
    // 0.1, -0.1 and fires on the third; Fire then sets it back to 0.5, dropping the -0.1.
    _delta -= GetEngine().GetTime().deltaTime;
    if (_delta < 0.0f && !level->Enemies.empty()) {
        EnemyCellIndex* enemies = Enemies(*level);
        if (CharacterEnemy* enemy =
                enemies ? enemies->FindFirstInRange(GridCell(), _radius) : nullptr)
            Fire(*enemy);
    }
    CheckMissiles();
}

Coordinates Tower::GridCell() const {
    // The slot's own cell comes first; without one the world position is turned into a grid
    // position, and without a level the result is a default Coordinates.
    if (const game::GameCell* cell = GameCell.Get(); cell && cell->Cell())
        return cell->Cell()->GetCoordinates();
    const game::Level* level = _level.Get();
    return level ? level->GetGridPosition(GetTransform().GetPosition()) : Coordinates();
}

EnemyCellIndex* Tower::Enemies(game::Level& p_level) {
    // Looked up on first use and kept, since Update and CheckMissiles both need it.
    if (!_enemies)
        _enemies = &EnemyCellIndex::Of(p_level);
    return _enemies.Get();
}

void Tower::Fire(CharacterEnemy& p_enemy) {
    PlayLevelSound(GetEngine(), LevelSounds::SOUND_TOWER_ATTACK);
    // Read once: the missile flies to where the enemy stood at the shot and does not follow it.
    const glm::vec3 target = p_enemy.GetTransform().GetPosition();
    Aim(target);
    // Set before the missile is made, so a missing template costs a full interval too instead of a
    // new attempt in every frame.
    _delta = _fireRate;
    if (MuzzleFlash* muzzle = _muzzle.Get())
        muzzle->Fire();

    platform::Resources& resources = GetEngine().GetResources();
    platform::SceneObject* missile = resources.HasPrefab(Particle)
                                         ? resources.Instantiate(Particle, &GetSceneObject())
                                         : nullptr;
    if (!missile) {
        if (!_toldNoMissile)
            platform::Log::Error("Tower: no missile template \"" + Particle + "\" on " + GetName());
        _toldNoMissile = true;
        return;
    }
    missile->AddComponent<MissileProjectile>();
    missile->GetTransform().SetPosition(GetTransform().GetPosition());
    _missiles.emplace_back(missile);
    // The callback can run after the tower or the missile has gone, so it captures handles and
    // checks each one on its own.
    platform::Handle<Tower> self(this);
    platform::Handle<platform::SceneObject> flying(missile);
    // A missile that reaches the end of its flight without touching anyone just goes.
    GetEngine()
        .Service<platform::TweenService>()
        .Move(*missile, target, kMissileFlight)
        .OnComplete([self, flying] {
            if (Tower* tower = self.Get())
                std::erase(tower->_missiles, flying);
            if (platform::SceneObject* object = flying.Get();
                object && !object->IsDestroyRequested())
                object->Destroy();
        });
}

void Tower::Aim(const glm::vec3& p_target) {
    platform::SceneObject* asset = Asset.Get();
    if (!asset)
        return;
    const glm::vec3 from = asset->GetTransform().GetPosition();
    // A NaN difference fails the comparison below, whose negation then returns. An infinite one
    // passes it, which is why isfinite is asked as well.
    const float dx = p_target.x - from.x;
    const float dz = p_target.z - from.z;
    // An enemy straight above or below, or on the tower's very spot, gives no direction: the
    // tower keeps the one it has.
    if (!(dx * dx + dz * dz > 1e-12f) || !std::isfinite(dx) || !std::isfinite(dz))
        return;
    // The angle is measured from +z toward +x, hence dx as the first argument: dx = 1, dz = 0
    // gives a quarter turn, which brings the model's +z axis onto +x.
    const float yaw = std::atan2(dx, dz);
    asset->GetTransform().SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void Tower::CheckMissiles() {
    if (_missiles.empty())
        return;
    game::Level* level = _level.Get();
    EnemyCellIndex* enemies = level ? Enemies(*level) : nullptr;
    if (!enemies || level->Enemies.empty())
        return;
    // The loop walks a copy because a hit erases from _missiles, which would invalidate its
    // iterators.
    _flying = _missiles;
    for (const auto& handle : _flying) {
        platform::SceneObject* missile = handle.GetLive();
        if (!missile)
            continue;
        const glm::vec3 at = missile->GetTransform().GetPosition();
        CharacterEnemy* enemy = enemies->FindFirstHit(at);
        if (!enemy)
            continue;
        Particles::Spawn(GetSceneObject(), MissileImpactFX(), at);
        // The missile leaves the list and loses its tween before it is destroyed, so it cannot hit
        // again. Damage comes last, when the missile is already spent.
        std::erase(_missiles, handle);
        GetEngine().Service<platform::TweenService>().Kill(*missile);
        missile->Destroy();
        enemy->DoDamage(DMG);
    }
    _flying.clear();
}

std::string Tower::MissileImpactFX() const {
    return TowerText(app(), TowerData.get(), Columns::MissileImpactFX);
}

void Tower::OnDestroy() {
    // The record is shared and may outlive the tower; a handler left on it would call into a
    // destroyed object.
    if (TowerData)
        TowerData->OnUpgrade.Remove(this, &Tower::Upgrade);
}

int Tower::GetTowerUpgrade() const {
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!models || !TowerData)
        return 0;
    return models->Level.GetTowerUpgrade(TowerData->TowerId);
}

// Both checks come before the first change, so a refused build leaves the slot as it was.
bool Tower::BuildTower(std::shared_ptr<game::TowerData> p_towerData) {
    if (!p_towerData) {
        platform::Log::Error("Tower: BuildTower without tower data on " + GetName());
        return false;
    }
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions || !definitions->Tower.HasRow(p_towerData->TowerId)) {
        platform::Log::Error("Tower: no row " + std::to_string(p_towerData->TowerId) +
                             " in the Tower sheet; nothing built on " + GetName());
        return false;
    }
    // On a second build the tower stops listening to the old record before letting go of it.
    if (TowerData)
        TowerData->OnUpgrade.Remove(this, &Tower::Upgrade);
    TowerData = std::move(p_towerData);
    IsBuilt = true;
    platform::SceneObject* asset = Asset.Get();
    if (asset && asset->ChildCount() > 0)
        asset->GetChild(0)->Destroy();  // the empty slot's pad
    // Has to follow the assignment of TowerData, which both calls read. Passing true also fills
    // the hit points and sets fire rate and radius.
    ReadStats(GetTowerUpgrade(), true);

    const std::string model = definitions->Tower.GetValue(TowerData->TowerId, Columns::Model);
    if (asset && !model.empty()) {
        const std::string path = kTowersFolder + model;
        if (platform::SceneObject* built = GetEngine().GetResources().Instantiate(path, asset)) {
            built->GetTransform().localPosition = glm::vec3(0.0f);
            _muzzle = built->GetComponentInChildren<MuzzleFlash>(true);
        } else
            platform::Log::Error("Tower: no tower model \"" + path + "\"");
    }
    TowerData->OnUpgrade.Add(this, &Tower::Upgrade);
    // Only a built tower is something to attack.
    if (!_joinedTargets) {
        _joinedTargets = true;
        JoinGroup<ITargetable>(this);
    }
    return true;
}

void Tower::Upgrade() {
    // Current hit points stay as they are: a tower at 60 of 100 whose maximum rises to 120 then
    // stands at 60 of 120.
    ReadStats(GetTowerUpgrade(), false);
}

void Tower::ReadStats(int p_upgrade, bool p_all) {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions || !TowerData) {
        platform::Log::Error("Tower: no tower sheet to read the stats of " + GetName() + " from");
        return;
    }
    const Definition& sheet = definitions->Tower;
    const int id = TowerData->TowerId;
    _maxHP = AtUpgrade(TowerUpgradeTables::GetDefHp(sheet, id), p_upgrade);
    DMG = AtUpgrade(TowerUpgradeTables::GetDefDmg(sheet, id), p_upgrade);
    if (!p_all)
        return;
    HP(_maxHP);
    _fireRate = AtUpgrade(TowerUpgradeTables::GetDefFireRate(sheet, id), p_upgrade);
    _radius = AtUpgrade(TowerUpgradeTables::GetDefRadius(sheet, id), p_upgrade);
}

void Tower::HP(float p_value) {
    if (TowerData)
        LevelModel::SetTowerHp(*TowerData, p_value);
}

// Returns true only for the hit that kills. With 15 hit points and damage of 10, the first hit
// leaves 5 and returns false; the second uses them up and returns true.
bool Tower::DoDamage(float p_damage) {
    if (_isKilled)
        return false;
    Particles::Spawn(GetSceneObject(), HitFX(), GetTransform().GetPosition());
    HP(HP() - p_damage);
    if (HP() > 0.0f) {
        PlayLevelSound(GetEngine(), LevelSounds::SOUND_TOWER_DAMAGED);
        return false;
    }
    // Set before the level is told, so a further hit during the removal returns at the top.
    _isKilled = true;
    // Covers a tower that is hit before Start has found its level.
    if (!_level)
        _level = GetSceneObject().GetComponentInParent<game::Level>();
    if (game::Level* level = _level.Get())
        level->DestroyTower(*this);
    else
        GetSceneObject().Destroy();
    PlayLevelSound(GetEngine(), LevelSounds::SOUND_TOWER_KILLED);
    return true;
}

std::string Tower::HitFX() const {
    return TowerText(app(), TowerData.get(), Columns::HitFX);
}

}  // namespace game
