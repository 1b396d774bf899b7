/*
 * Each look-up only picks a column and leaves the reading to GetLevelValues; callers then take one
 * entry with AtUpgrade.
 */
#include "units/UpgradeTables.h"

#include "definitions/Definition.h"
#include "definitions/SheetCatalogue.h"

namespace game {

UpgradeValues TowerUpgradeTables::GetDefHp(const Definition& p_towers, int p_towerId) {
    return p_towers.GetLevelValues(p_towerId, Columns::TowerHealth);
}

UpgradeValues TowerUpgradeTables::GetDefDmg(const Definition& p_towers, int p_towerId) {
    return p_towers.GetLevelValues(p_towerId, Columns::TowerDamage);
}

// These are seconds between shots, so a smaller value means faster fire.
UpgradeValues TowerUpgradeTables::GetDefFireRate(const Definition& p_towers, int p_towerId) {
    return p_towers.GetLevelValues(p_towerId, Columns::TowerFireRate);
}

UpgradeValues TowerUpgradeTables::GetDefRadius(const Definition& p_towers, int p_towerId) {
    return p_towers.GetLevelValues(p_towerId, Columns::TowerRadius);
}

// The sheet passed in has to be the blockers' one, since a bare id does not tell which sheet it
// belongs to.
UpgradeValues BlockerUpgradeTables::GetDefHp(const Definition& p_blockers, int p_blockerId) {
    return p_blockers.GetLevelValues(p_blockerId, Columns::BlockerHealth);
}

UpgradeValues BlockerUpgradeTables::GetDefBt(const Definition& p_blockers, int p_blockerId) {
    return p_blockers.GetLevelValues(p_blockerId, Columns::BlockerBuildingTime);
}

}  // namespace game
