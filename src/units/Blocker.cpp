/*
 * Ties a placed obstacle to its shared record, to the level above it and to the sheet row of its
 * kind. Initialize connects these and must run before the other methods are of use, since the
 * current hit points live in the record and only the maximum is held here. Damage then runs
 * through DoDamage until the hit points are used up and the level removes the blocker. Upgrade is
 * a callback on the record's event, so it is removed whenever the record is replaced or the
 * blocker destroyed.
 */
#include "units/Blocker.h"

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

// The record is shared and may outlive the blocker; a callback left on it would point to a
// destroyed object.
void Blocker::OnDestroy() {
    if (BlockerData)
        BlockerData->OnUpgrade.Remove(this, &Blocker::Upgrade);
}

void Blocker::Initialize(std::shared_ptr<game::BlockerData> p_blockerData) {
    if (!p_blockerData) {
        platform::Log::Error("Blocker: Initialize without blocker data on " + GetName());
        return;
    }
    _level = GetSceneObject().GetComponentInParent<game::Level>();
    if (game::Level* level = _level.Get())
        level->Blockers.emplace_back(this);
    // Leaves the old record's event before the record is replaced. Initializing again with the
    // same record therefore does not subscribe twice.
    if (BlockerData)
        BlockerData->OnUpgrade.Remove(this, &Blocker::Upgrade);
    BlockerData = std::move(p_blockerData);

    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (definitions) {
        _maxHP =
            AtUpgrade(BlockerUpgradeTables::GetDefHp(definitions->Blockers, BlockerData->BlockerId),
                      GetBlockerUpgrade());
        // Writes to the record, so it has to follow the assignment above. The blocker starts at
        // full strength, whatever hit points the record carried; without a sheet both that value
        // and the default maximum stay.
        HP(_maxHP);
    } else {
        platform::Log::Error("Blocker: no blocker sheet to read the hit points of " + GetName() +
                             " from");
    }
    const std::string model =
        definitions ? definitions->Blockers.GetValue(BlockerData->BlockerId, Columns::Model) : "";
    // A missing holder or an empty model name skips the model silently; only a path that fails to
    // load is logged.
    if (platform::SceneObject* holder = AssetContent.Get(); holder && !model.empty()) {
        const std::string path = kBlockersFolder + model;
        if (!GetEngine().GetResources().Instantiate(path, holder))
            platform::Log::Error("Blocker: no blocker model \"" + path + "\"");
    }
    BlockerData->OnUpgrade.Add(this, &Blocker::Upgrade);
}

// Also 0 when the models or the record are missing, so hit points then come from the base level.
int Blocker::GetBlockerUpgrade() const {
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!models || !BlockerData)
        return 0;
    return models->Level.GetBlockerUpgrade(BlockerData->BlockerId);
}

// A blocker at 60 of 100 whose maximum rises to 150 is left at 60 of 150.
void Blocker::Upgrade() {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions || !BlockerData)
        return;
    _maxHP =
        AtUpgrade(BlockerUpgradeTables::GetDefHp(definitions->Blockers, BlockerData->BlockerId),
                  GetBlockerUpgrade());
}

void Blocker::HP(float p_value) {
    if (BlockerData)
        LevelModel::SetBlockerHp(*BlockerData, p_value);
}

// Returns true only for the hit that destroys the blocker: with 30 hit points, 20 damage gives
// false, and another 10 brings them to 0 and gives true. Without a record the hit points read as
// 0, so the first hit destroys it.
bool Blocker::DoDamage(float p_damage) {
    if (_isKilled)
        return false;
    Particles::Spawn(GetSceneObject(), HitFX(), GetTransform().GetPosition());
    HP(HP() - p_damage);
    if (HP() > 0.0f) {
        PlayLevelSound(GetEngine(), LevelSounds::SOUND_BLOCKER_DAMAGED);
        return false;
    }
    // Set before the removal starts, so code reached from it sees the blocker as killed and a
    // further hit is ignored.
    _isKilled = true;
    if (game::Level* level = _level.Get())
        level->DestroyBlocker(*this);
    else
        GetSceneObject().Destroy();
    PlayLevelSound(GetEngine(), LevelSounds::SOUND_BLOCKER_KILLED);
    return true;
}

std::string Blocker::HitFX() const {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions || !BlockerData)
        return {};
    return definitions->Blockers.GetValue(BlockerData->BlockerId, Columns::HitFX);
}

}  // namespace game
