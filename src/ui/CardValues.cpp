/*
 * Fills the value rows of a card element from the upgrade tables. ShowGroup picks which of the two
 * overlapping groups is visible, and Write puts numbers into the labels of one kind. The two are
 * independent, so a caller has to pass the same p_tower to both for the written values to be the
 * visible ones.
 */
#include "ui/CardValues.h"

#include "definitions/DefinitionsExtension.h"
#include "platform/SceneObject.h"
#include "platform/ui/Label.h"
#include "ui/CardElement.h"
#include "ui/MenuText.h"
#include "units/UpgradeTables.h"

namespace game::CardValues {

void ShowGroup(CardElement& p_element, bool p_tower) {
    if (platform::SceneObject* tower = p_element.TowerParams.Get())
        tower->SetActive(p_tower);
    if (platform::SceneObject* blocker = p_element.BlockerParams.Get())
        blocker->SetActive(!p_tower);
}

void Write(CardElement& p_element, const DefinitionsExtension& p_definitions, bool p_tower,
           int p_objectId, int p_upgrade) {
    // Each label is tested on its own, so an element laid out without one of them still gets the
    // others.
    auto write = [p_upgrade](platform::Label* p_label, const UpgradeValues& p_values) {
        if (p_label)
            p_label->text = MenuText::ShortDecimal(AtUpgrade(p_values, p_upgrade));
    };
    // The object id is looked up in the definitions of its own kind, so the same number means a
    // different row for a tower and a blocker. The labels of the other kind keep their old text.
    if (p_tower) {
        const Definition& towers = p_definitions.Tower;
        write(p_element.RadiusText.Get(), TowerUpgradeTables::GetDefRadius(towers, p_objectId));
        write(p_element.DmgText.Get(), TowerUpgradeTables::GetDefDmg(towers, p_objectId));
        write(p_element.FireRateText.Get(), TowerUpgradeTables::GetDefFireRate(towers, p_objectId));
        return;
    }
    const Definition& blockers = p_definitions.Blockers;
    write(p_element.Hp.Get(), BlockerUpgradeTables::GetDefHp(blockers, p_objectId));
    write(p_element.Bt.Get(), BlockerUpgradeTables::GetDefBt(blockers, p_objectId));
}

std::string LevelText(int p_upgrade) {
    return MenuText::LevelLabel(p_upgrade);
}

}  // namespace game::CardValues
