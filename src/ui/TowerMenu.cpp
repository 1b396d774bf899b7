/*
 * Fills the tower cards in two passes. Fill writes once what comes from the definitions alone;
 * OnOpen writes each time what depends on the player, namely the supply balance and the tower
 * upgrades. Both walk the ids from 1 to kTowerCount through CardOf and skip cards that are not
 * bound.
 */
#include "ui/TowerMenu.h"

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextWithShadow.h"
#include "progression/ModelsExtension.h"
#include "ui/MenuText.h"
#include "ui/TowerCard.h"
#include "units/UpgradeTables.h"

namespace game {

void TowerMenu::Start() {
    Fill();
}

TowerCard* TowerMenu::CardOf(int p_towerId) const {
    if (p_towerId < 1 || p_towerId > kTowerCount)
        return nullptr;
    // Ids count from 1 and the array from 0: tower 4 is in slot 3.
    return TowerCards[static_cast<size_t>(p_towerId - 1)].Get();
}

void TowerMenu::Fill() {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    // The flag is set only once the definitions are there, so a call that comes too early leaves
    // the work to a later one.
    if (!definitions || _filled)
        return;
    _filled = true;
    for (int id = 1; id <= kTowerCount; ++id) {
        TowerCard* card = CardOf(id);
        if (!card)
            continue;
        if (auto* price = card->Price.Get())
            price->SetText(std::to_string(definitions->Tower.GetInt(id, Columns::TowerCost)));
        if (auto* title = card->Title.Get())
            title->SetText(definitions->Tower.GetValue(id, Columns::TowerName));
        card->SetAsset(definitions->Tower.GetValue(id, Columns::Image));
    }
}

void TowerMenu::OnOpen() {
    // Covers an open before Start, or a Start that found no definitions; once filled, it returns
    // at once.
    Fill();
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!definitions || !models)
        return;
    const int balance = models->Currencies.GetAmount(Currency::SUPPLY);
    const Definition& towers = definitions->Tower;
    for (int id = 1; id <= kTowerCount; ++id) {
        TowerCard* card = CardOf(id);
        if (!card)
            continue;
        if (auto* price = card->Price.Get())
            price->SetColor(MenuText::PriceColor(balance, towers.GetInt(id, Columns::TowerCost)));
        const int upgrade = models->Level.GetTowerUpgrade(id);
        if (auto* label = card->LevelText.Get())
            label->text = MenuText::LevelLabel(upgrade);
        // Each stat comes as a set of values by upgrade; the card shows the one at this tower's
        // own upgrade.
        auto write = [upgrade](platform::Label* p_label, const UpgradeValues& p_values) {
            if (p_label)
                p_label->text = MenuText::ShortDecimal(AtUpgrade(p_values, upgrade));
        };
        write(card->RadiusText.Get(), TowerUpgradeTables::GetDefRadius(towers, id));
        write(card->DmgText.Get(), TowerUpgradeTables::GetDefDmg(towers, id));
        write(card->FireRateText.Get(), TowerUpgradeTables::GetDefFireRate(towers, id));
    }
}

}  // namespace game
