#pragma once
// The per-upgrade values of tower and blocker kinds, read from their sheets as five-level lists
// (entries for upgrade levels 0 to 4): the look-ups of the tower and blocker upgrade records.
#include <array>

#include "definitions/DefinitionValues.h"

namespace game {

class Definition;

using UpgradeValues = std::array<float, UPGRADE_LEVELS>;

// Over the Tower sheet; a tower id without a row gives zeros.
struct TowerUpgradeTables {
    static UpgradeValues GetDefHp(const Definition& p_towers, int p_towerId);
    static UpgradeValues GetDefDmg(const Definition& p_towers, int p_towerId);
    static UpgradeValues GetDefFireRate(const Definition& p_towers, int p_towerId);
    static UpgradeValues GetDefRadius(const Definition& p_towers, int p_towerId);
};

// Over the Blockers sheet; a blocker id without a row gives zeros.
struct BlockerUpgradeTables {
    static UpgradeValues GetDefHp(const Definition& p_blockers, int p_blockerId);
    // Build times in seconds (the builder's).
    static UpgradeValues GetDefBt(const Definition& p_blockers, int p_blockerId);
};

// The value for an upgrade level, kept within 0 to 4.
inline float AtUpgrade(const UpgradeValues& p_values, int p_upgrade) {
    const int level =
        p_upgrade < 0 ? 0 : (p_upgrade >= UPGRADE_LEVELS ? UPGRADE_LEVELS - 1 : p_upgrade);
    return p_values[static_cast<std::size_t>(level)];
}

}  // namespace game
