/*
 * Tracks the unlocked level and the upgrades of towers and blockers, with one set of templates
 * serving both record types. Init repairs loaded values in memory without saving them. The getters
 * treat a missing record as 0 upgrades, and a record is made only when an upgrade is bought.
 */
#include "progression/LevelModel.h"

#include <algorithm>

#include "progression/ModelRepair.h"
#include "progression/SaveModel.h"

namespace game {
namespace {

// The member pointer selects the id field, TowerId or BlockerId. The first match is returned, as a
// pointer into the vector that a later push_back can invalidate.
template <class Record, class Id>
Record* FindRecord(std::vector<Record>& p_records, Id Record::*p_idField, int p_id) {
    for (Record& record : p_records) {
        if (record.*p_idField == p_id)
            return &record;
    }
    return nullptr;
}

// One more upgrade for the record of p_id, made at 0 when missing; false at the limit (the
// record made then stays in memory unsaved).
template <class Record>
bool AddUpgrade(std::vector<Record>& p_records, int Record::*p_idField, int p_id) {
    Record* record = FindRecord(p_records, p_idField, p_id);
    if (!record) {
        p_records.push_back({});
        record = &p_records.back();
        record->*p_idField = p_id;
    }
    // A record at 3 goes to 4 and returns true; the next call finds 4 and returns false, so the
    // caller does not save.
    if (record->Upgrade >= LevelModel::MAX_UPGRADE)
        return false;
    ++record->Upgrade;
    return true;
}

// An upgrade outside 0..4 in a player file would index past the five-level lists.
template <class Record>
void ClampUpgrades(const platform::Handle<LocalStoreExtension>& p_store,
                   std::vector<Record>& p_records, const char* p_list) {
    for (std::size_t i = 0; i < p_records.size(); ++i) {
        Record& record = p_records[i];
        // A stored 7 becomes 4 and a stored -2 becomes 0.
        const int clamped = std::clamp(record.Upgrade, 0, LevelModel::MAX_UPGRADE);
        if (clamped != record.Upgrade) {
            // The index in the entry name, as in TowerUpgrades[2].Upgrade, tells apart records
            // that share an id.
            LogRepair(p_store, LevelModel::Name,
                      std::string(p_list) + "[" + std::to_string(i) + "].Upgrade",
                      std::to_string(record.Upgrade), std::to_string(clamped));
            record.Upgrade = clamped;
        }
    }
}

}  // namespace

void LevelModel::Init(platform::Handle<LocalStoreExtension> p_localStoreExtension,
                      bool p_fromFile) {
    _localStoreExtension = std::move(p_localStoreExtension);
    // A new model starts at 0, so this covers a first start, which is not logged, as well as a bad
    // value in the file.
    if (CurrentLevel < 1) {
        if (p_fromFile)
            LogRepair(_localStoreExtension, Name, "CurrentLevel", std::to_string(CurrentLevel),
                      "1");
        SetDefaultValues();
    }
    ClampUpgrades(_localStoreExtension, TowerUpgrades, "TowerUpgrades");
    ClampUpgrades(_localStoreExtension, BlockerUpgrades, "BlockerUpgrades");
}

void LevelModel::SetDefaultValues() {
    CurrentLevel = 1;
}

void LevelModel::Save() {
    SaveModel(_localStoreExtension, *this);
}

void LevelModel::Reset() {
    // Without stamps ChestCooldown finds no unlock time, so every chest can be opened at once.
    ChestTimestamps = {};
    TowerUpgrades.clear();
    BlockerUpgrades.clear();
    CurrentLevel = 1;
    Save();
}

TowerUpgradeData* LevelModel::GetTowerUpgradeData(int p_towerId) {
    return FindRecord(TowerUpgrades, &TowerUpgradeData::TowerId, p_towerId);
}

BlockerUpgradeData* LevelModel::GetBlockerUpgradeData(int p_blockerId) {
    return FindRecord(BlockerUpgrades, &BlockerUpgradeData::BlockerId, p_blockerId);
}

int LevelModel::GetTowerUpgrade(int p_towerId) const {
    // The cast lets the const getter share the lookup, which only reads; the result is held as a
    // pointer to const.
    const auto* data = const_cast<LevelModel*>(this)->GetTowerUpgradeData(p_towerId);
    return data ? data->Upgrade : 0;
}

int LevelModel::GetBlockerUpgrade(int p_blockerId) const {
    const auto* data = const_cast<LevelModel*>(this)->GetBlockerUpgradeData(p_blockerId);
    return data ? data->Upgrade : 0;
}

// A tower without a record counts as 0 and is upgradable.
bool LevelModel::IsTowerUpgradable(int p_towerId) const {
    return GetTowerUpgrade(p_towerId) < MAX_UPGRADE;
}

bool LevelModel::IsBlockerUpgradable(int p_blockerId) const {
    return GetBlockerUpgrade(p_blockerId) < MAX_UPGRADE;
}

// Takes no payment and does not report a refusal at the limit, so a caller that charges for the
// upgrade has to ask IsTowerUpgradable first.
void LevelModel::UpgradeTower(int p_towerId) {
    if (AddUpgrade(TowerUpgrades, &TowerUpgradeData::TowerId, p_towerId))
        Save();
}

void LevelModel::UpgradeBlocker(int p_blockerId) {
    // A first purchase creates the record at 0 and raises it to 1 before this save.
    if (AddUpgrade(BlockerUpgrades, &BlockerUpgradeData::BlockerId, p_blockerId))
        Save();
}

}  // namespace game
