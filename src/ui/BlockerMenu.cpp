/*
 * Fills the blocker menu from the definitions and the player's progress. Each opening discards the
 * former cards and instantiates the template once per blocker key, then writes price, name,
 * upgraded values, picture and level into whichever labels the card has. Cards and CardOf keep no
 * list of their own but read the children of CardsContent, so they depend on OnOpen hiding the old
 * cards at once.
 */
#include "ui/BlockerMenu.h"

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextWithShadow.h"
#include "progression/ModelsExtension.h"
#include "ui/BlockerCard.h"
#include "ui/MenuText.h"
#include "units/UpgradeTables.h"

namespace game {

std::vector<BlockerCard*> BlockerMenu::Cards() const {
    std::vector<BlockerCard*> cards;
    platform::SceneObject* content = CardsContent.Get();
    if (!content)
        return cards;
    for (const auto& child : content->Children()) {
        // Cards discarded by OnOpen remain children until the frame ends; without this test they
        // would be listed beside their replacements.
        if (child->IsDying() || !child->IsActiveSelf())
            continue;
        if (auto* card = child->GetComponent<BlockerCard>())
            cards.push_back(card);
    }
    return cards;
}

BlockerCard* BlockerMenu::CardOf(int p_blockerId) const {
    for (BlockerCard* card : Cards()) {
        if (card->DefId() == p_blockerId)
            return card;
    }
    return nullptr;
}

void BlockerMenu::OnOpen() {
    platform::SceneObject* content = CardsContent.Get();
    if (!content)
        return;
    // The old cards go at the end of the frame; hidden now, so the layout and taps skip them.
    for (const auto& child : content->Children()) {
        child->SetActive(false);
        child->Destroy();
    }
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    // The old cards are already gone by now, so without definitions or models the menu opens
    // empty.
    if (!definitions || !models)
        return;
    const Definition& blockers = definitions->Blockers;
    // Read once per opening: the price colours below reflect the supply held at that moment.
    const int balance = models->Currencies.GetAmount(Currency::SUPPLY);
    for (int id : blockers.GetKeys()) {
        const int upgrade = models->Level.GetBlockerUpgrade(id);
        platform::SceneObject* object =
            GetEngine().GetResources().Instantiate(BlockerCardTemplate, content);
        BlockerCard* card = object ? object->GetComponent<BlockerCard>() : nullptr;
        // Every row uses the same template, so the first failure ends the loop instead of logging
        // the same error for each blocker. An object without a BlockerCard is destroyed, not left
        // in the layout.
        if (!card) {
            platform::Log::Error("BlockerMenu: the template \"" + BlockerCardTemplate +
                                 "\" makes no card");
            if (object)
                object->Destroy();
            return;
        }
        const int cost = blockers.GetInt(id, Columns::BlockerCost);
        if (auto* price = card->Price.Get()) {
            price->SetText(std::to_string(cost));
            price->SetColor(MenuText::PriceColor(balance, cost));
        }
        if (auto* title = card->Title.Get())
            title->SetText(blockers.GetValue(id, Columns::BlockerName));
        // Health and the value beside it are the sheet's base figures raised to the player's
        // upgrade of this blocker.
        if (auto* hp = card->Hp.Get())
            hp->text = MenuText::ShortDecimal(
                AtUpgrade(BlockerUpgradeTables::GetDefHp(blockers, id), upgrade));
        if (auto* bt = card->Bt.Get())
            bt->text = MenuText::ShortDecimal(
                AtUpgrade(BlockerUpgradeTables::GetDefBt(blockers, id), upgrade));
        card->SetData(id, blockers.GetValue(id, Columns::Image));
        if (auto* level = card->LevelText.Get())
            level->text = MenuText::LevelLabel(upgrade);
    }
}

}  // namespace game
