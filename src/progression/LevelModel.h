#pragma once
// Level progress, kept in the file "Level": the highest unlocked level, the permanent upgrades
// of towers and blockers (0 to 4 each), and when each chest's cooldown started.
#include <vector>

#include "definitions/DefinitionValues.h"
#include "platform/Handle.h"
#include "progression/PlayerRecords.h"

namespace game {

class LocalStoreExtension;

class LevelModel {
public:
    static constexpr const char* Name = "Level";
    // Upgrades a tower or blocker can take: one per level of the five-level lists after the 0th.
    static constexpr int MAX_UPGRADE = UPGRADE_LEVELS - 1;

    // Level k (from 1) is playable when k <= CurrentLevel.
    int CurrentLevel = 0;
    std::vector<TowerUpgradeData> TowerUpgrades;
    std::vector<BlockerUpgradeData> BlockerUpgrades;
    std::vector<ChestTimestamp> ChestTimestamps;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("CurrentLevel", &LevelModel::CurrentLevel),
                               platform::Field("TowerUpgrades", &LevelModel::TowerUpgrades),
                               platform::Field("BlockerUpgrades", &LevelModel::BlockerUpgrades),
                               platform::Field("ChestTimestamps", &LevelModel::ChestTimestamps));
    }

    // Level 1 is always unlocked; upgrades read from the file are kept within 0 to 4.
    // p_fromFile: the data was read from the player file, so every repair is logged.
    void Init(platform::Handle<LocalStoreExtension> p_localStoreExtension, bool p_fromFile = false);
    void SetDefaultValues();
    void Save();
    // No upgrades, no chest stamps, level 1; saved.
    void Reset();

    TowerUpgradeData* GetTowerUpgradeData(int p_towerId);
    BlockerUpgradeData* GetBlockerUpgradeData(int p_blockerId);
    // Upgrades bought, 0 without a record.
    int GetTowerUpgrade(int p_towerId) const;
    int GetBlockerUpgrade(int p_blockerId) const;
    bool IsTowerUpgradable(int p_towerId) const;
    bool IsBlockerUpgradable(int p_blockerId) const;
    // One more upgrade when below the limit, saved; at the limit nothing is saved.
    void UpgradeTower(int p_towerId);
    void UpgradeBlocker(int p_blockerId);

    // Run-time hit points of a built tower or blocker; nothing is saved.
    template <class TowerData>
    static void SetTowerHp(TowerData& p_data, float p_hp) {
        p_data.Hp = p_hp;
    }
    template <class BlockerData>
    static void SetBlockerHp(BlockerData& p_blockerData, float p_hp) {
        p_blockerData.Hp = p_hp;
    }

    // The per-upgrade value lists: one decimal per comma-separated piece, 0 when a piece does
    // not parse.
    static std::vector<float> StringArrayToFloats(std::string_view p_str) {
        return game::StringArrayToFloats(p_str);
    }

private:
    platform::Handle<LocalStoreExtension> _localStoreExtension;
};

}  // namespace game
