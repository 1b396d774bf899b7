/*
 * Shows a card before and after its next upgrade, and carries that upgrade out on confirmation.
 * Set remembers the card and fills the two elements from the same sheet rows and player records,
 * one upgrade apart. ConfirmUpgrade works on the id that Set stored, so Set has to come first; it
 * computes the price again from the models instead of relying on what is displayed. Both methods
 * stop early when the definitions or the models extension is missing.
 */
#include "ui/UpgradeScreen.h"

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextWithShadow.h"
#include "progression/ModelsExtension.h"
#include "ui/CardElement.h"
#include "ui/CardValues.h"
#include "ui/InventoryScreen.h"

namespace game {

void UpgradeScreen::Set(int p_id, const Card& p_card) {
    // Stored ahead of the extension check, so CardId() names this card even when the elements
    // could not be filled.
    _id = p_id;
    _card = p_card;
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!definitions || !models)
        return;
    const Definition& cards = definitions->Cards;
    const bool tower = InventoryScreen::IsTowerCard(cards, p_id);
    const int objectId = cards.GetInt(p_id, Columns::ObjectId);
    const int upgrade = InventoryScreen::CurrentUpgrade(cards, models->Level, p_id);
    const std::string name = cards.GetValue(p_id, Columns::Name);
    const std::string image = cards.GetValue(p_id, Columns::Image);
    const std::string count = std::to_string(models->Cards.GetAmount(p_id));
    int step = 0;
    for (CardElement* element : {BeforeUpgrade.Get(), AfterUpgrade.Get()}) {
        // The step advances before the null check, so a missing first element still leaves the
        // second one upgrade ahead. At upgrade 2 the pair shows the values of 2 and 3, captioned
        // "3.lvl" and "4.lvl".
        const int shown = upgrade + step++;
        if (!element)
            continue;
        CardValues::ShowGroup(*element, tower);
        CardValues::Write(*element, *definitions, tower, objectId, shown);
        element->Id = p_id;
        if (auto* label = element->Name.Get())
            label->SetText(name);
        if (auto* rarity = element->Rarity.Get())
            rarity->GetSceneObject().SetActive(false);
        if (auto* amount = element->Amount.Get()) {
            amount->SetColor(platform::Colors::White);
            amount->SetText(count);
        }
        element->SetAsset(image);
        element->Set(p_card);
        if (platform::Label* level = element->LevelTxt.Get())
            level->text = CardValues::LevelText(shown);
    }
}

bool UpgradeScreen::ConfirmUpgrade() {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!definitions || !models)
        return false;
    const Definition& cards = definitions->Cards;
    if (!IsInteractable() || !InventoryScreen::CanUpgrade(cards, *models, _id)) {
        platform::Log::Warning("Upgrade of card " + std::to_string(_id) +
                               " refused: the screen is closing or the card cannot be upgraded");
        return false;
    }
    // Read before the upgrade is raised: the price depends on the level model, which would
    // afterwards describe the step after this one.
    const int price = InventoryScreen::GetUpgradePrice(cards, models->Level, _id);
    const int objectId = cards.GetInt(_id, Columns::ObjectId);
    // Paying is adding a negative amount: 10 copies at a price of 4 leave 6.
    models->Cards.AddAmount(_id, -price);
    if (InventoryScreen::IsTowerCard(cards, _id))
        models->Level.UpgradeTower(objectId);
    else
        models->Level.UpgradeBlocker(objectId);
    Close();
    return true;
}

}  // namespace game
