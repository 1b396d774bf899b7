#include "progression/LevelModel.h"

#include <algorithm>

#include "platform/Log.h"
#include "progression/SaveModel.h"

namespace game {
namespace {

template <class Record, class Id>
Record* FindRecord(std::vector<Record>& p_records, Id Record::*p_idField, int p_id) {
    for (Record& record : p_records) {
        if (record.*p_idField == p_id)
            return &record;
    }
    return nullptr;
}

// An upgrade outside 0..4 in a player file would index past the five-level lists.
template <class Record>
void ClampUpgrades(std::vector<Record>& p_records, const char* p_kind) {
    for (Record& record : p_records) {
        const int clamped = std::clamp(record.Upgrade, 0, LevelModel::MAX_UPGRADE);
        if (clamped != record.Upgrade) {
            platform::Log::Warning(std::string("Level file: ") + p_kind + " upgrade " +
                                   std::to_string(record.Upgrade) + " kept within 0 to " +
                                   std::to_string(LevelModel::MAX_UPGRADE));
            record.Upgrade = clamped;
        }
    }
}

}  // namespace

void LevelModel::Init(platform::Handle<LocalStoreExtension> p_localStoreExtension) {
    _localStoreExtension = std::move(p_localStoreExtension);
    if (CurrentLevel < 1)
        SetDefaultValues();
    ClampUpgrades(TowerUpgrades, "tower");
    ClampUpgrades(BlockerUpgrades, "blocker");
}

void LevelModel::SetDefaultValues() {
    CurrentLevel = 1;
}

void LevelModel::Save() {
    SaveModel(_localStoreExtension, *this);
}

void LevelModel::Reset() {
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
    const auto* data = const_cast<LevelModel*>(this)->GetTowerUpgradeData(p_towerId);
    return data ? data->Upgrade : 0;
}

int LevelModel::GetBlockerUpgrade(int p_blockerId) const {
    const auto* data = const_cast<LevelModel*>(this)->GetBlockerUpgradeData(p_blockerId);
    return data ? data->Upgrade : 0;
}

bool LevelModel::IsTowerUpgradable(int p_towerId) const {
    return GetTowerUpgrade(p_towerId) < MAX_UPGRADE;
}

bool LevelModel::IsBlockerUpgradable(int p_blockerId) const {
    return GetBlockerUpgrade(p_blockerId) < MAX_UPGRADE;
}

void LevelModel::UpgradeTower(int p_towerId) {
    TowerUpgradeData* data = GetTowerUpgradeData(p_towerId);
    if (!data) {
        TowerUpgrades.push_back({p_towerId, 0});
        data = &TowerUpgrades.back();
    }
    if (data->Upgrade < MAX_UPGRADE) {
        ++data->Upgrade;
        Save();
    }
}

void LevelModel::UpgradeBlocker(int p_blockerId) {
    BlockerUpgradeData* data = GetBlockerUpgradeData(p_blockerId);
    if (!data) {
        BlockerUpgrades.push_back({p_blockerId, 0});
        data = &BlockerUpgrades.back();
    }
    if (data->Upgrade < MAX_UPGRADE) {
        ++data->Upgrade;
        Save();
    }
}

}  // namespace game
