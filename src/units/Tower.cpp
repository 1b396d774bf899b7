#include "units/Tower.h"

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "level/LevelSounds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "progression/LevelModel.h"
#include "progression/ModelsExtension.h"
#include "units/Particles.h"
#include "units/UpgradeTables.h"

namespace game {

void Tower::Start() {
    _level = GetSceneObject().GetComponentInParent<game::Level>();
}

void Tower::OnDestroy() {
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

void Tower::BuildTower(std::shared_ptr<game::TowerData> p_towerData) {
    if (!p_towerData) {
        platform::Log::Error("Tower: BuildTower without tower data on " + GetName());
        return;
    }
    if (TowerData)
        TowerData->OnUpgrade.Remove(this, &Tower::Upgrade);
    TowerData = std::move(p_towerData);
    IsBuilt = true;
    platform::SceneObject* asset = Asset.Get();
    if (asset && asset->ChildCount() > 0)
        asset->GetChild(0)->Destroy();  // the empty slot's pad
    ReadStats(GetTowerUpgrade(), true);

    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    const std::string model =
        definitions ? definitions->Tower.GetValue(TowerData->TowerId, Columns::Model) : "";
    if (asset && !model.empty()) {
        const std::string path = kTowersFolder + model;
        if (platform::SceneObject* built = GetEngine().GetResources().Instantiate(path, asset))
            built->GetTransform().localPosition = glm::vec3(0.0f);
        else
            platform::Log::Error("Tower: no tower model \"" + path + "\"");
    }
    TowerData->OnUpgrade.Add(this, &Tower::Upgrade);
    // Only a built tower is something to attack.
    if (!_joinedTargets) {
        _joinedTargets = true;
        JoinGroup<ITargetable>(this);
    }
}

void Tower::Upgrade() {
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

bool Tower::DoDamage(float p_damage) {
    if (_isKilled)
        return false;
    Particles::Spawn(GetSceneObject(), HitFX(), GetTransform().GetPosition());
    HP(HP() - p_damage);
    if (HP() > 0.0f) {
        PlayLevelSound(GetEngine(), LevelSounds::SOUND_TOWER_DAMAGED);
        return false;
    }
    _isKilled = true;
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
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions || !TowerData)
        return {};
    return definitions->Tower.GetValue(TowerData->TowerId, Columns::HitFX);
}

}  // namespace game
