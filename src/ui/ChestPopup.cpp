/*
 * Opens a chest in one call to SetChest. It takes the price, sorts the card definitions into a
 * common and a rare pool, and draws the rewards. It then decides which of the card elements are
 * shown and places them, and finally grants every reward and fills the elements. The order
 * matters: elements are placed before they record their resting position, and a card is granted
 * before its count is read. The drawn cards stay in _rewards until the next opening replaces them.
 */
#include "ui/ChestPopup.h"

#include <algorithm>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "progression/ModelsExtension.h"
#include "ui/CardElement.h"
#include "ui/ShopScreen.h"

namespace game {
namespace {

const platform::Color kRareColor{0.97f, 0.6f, 0.08f, 1.0f};
const platform::Color kCommonColor{0.66f, 0.5f, 0.36f, 1.0f};

// Draws p_count cards of one pool into p_rewards; an empty pool gives nothing.
void Draw(platform::Random& p_random, const std::vector<ChestPopup::CardDefinition>& p_pool,
          int p_count, const char* p_poolName, int p_chestId,
          std::vector<ChestPopup::CardDefinition>& p_rewards) {
    if (p_count <= 0)
        return;
    if (p_pool.empty()) {
        platform::Log::Warning("Chest " + std::to_string(p_chestId) + " asks for " +
                               std::to_string(p_count) + " " + p_poolName +
                               " cards, but the Cards sheet has none: skipped");
        return;
    }
    // Each draw picks from the whole pool again, so the same card can come up more than once in a
    // chest.
    for (int i = 0; i < p_count; ++i)
        p_rewards.push_back(
            p_pool[static_cast<size_t>(p_random.Range(0, static_cast<int>(p_pool.size())))]);
}

}  // namespace

// An index past the last element gives null, which lets the granting loop run over more rewards
// than there are elements.
CardElement* ChestPopup::Element(int p_index) const {
    const platform::Handle<CardElement>* elements[] = {&CardElement1, &CardElement2, &CardElement3,
                                                       &CardElement4};
    return p_index >= 0 && p_index < kShownCards ? elements[p_index]->Get() : nullptr;
}

void ChestPopup::SetChest(int p_id) {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    // This check stands before the payment, so an opening that can't go on costs the player
    // nothing.
    if (!definitions || !models) {
        platform::Log::Error("Chest " + std::to_string(p_id) +
                             " cannot be opened without the definitions and the models");
        return;
    }
    const Definition& chests = definitions->Chests;
    const int common = chests.GetInt(p_id, Columns::CommonCards);
    const int rare = chests.GetInt(p_id, Columns::RareCards);
    const std::string priceType = chests.GetValue(p_id, Columns::PriceType);
    const int price = chests.GetInt(p_id, Columns::Price);
    // Ad and free chests change no currency here. The coins are taken by adding a negative amount.
    if (priceType == ShopScreen::kPriceCoins)
        models->Currencies.AddAmount(Currency::HARD, -price);

    std::vector<CardDefinition> commonPool;
    std::vector<CardDefinition> rarePool;
    const Definition& cards = definitions->Cards;
    // Card ids run from 1 up to and including CARD_COUNT. Whatever is not marked exactly "Common"
    // lands in the rare pool, a card with an unknown rarity included.
    for (int id = 1; id <= CardsModel::CARD_COUNT; ++id) {
        // The values are matched to the fields of CardDefinition by position, so both have to keep
        // the same order.
        CardDefinition card{id,
                            cards.GetValue(id, Columns::Type),
                            cards.GetValue(id, Columns::ObjectId),
                            cards.GetValue(id, Columns::Name),
                            cards.GetValue(id, Columns::Rarity),
                            cards.GetValue(id, Columns::Image)};
        (card.Rarity == kCommon ? commonPool : rarePool).push_back(std::move(card));
    }

    _rewards.clear();
    platform::Random& random = GetEngine().GetRandom();
    // Common cards are drawn first, so they come first in _rewards and take the first elements.
    Draw(random, commonPool, common, "common", p_id, _rewards);
    Draw(random, rarePool, rare, "rare", p_id, _rewards);

    // Elements 1 and 2 for the first two cards, 3 past two, 4 for exactly four; the rest hide.
    const int count = static_cast<int>(_rewards.size());
    // The row is centred by the number of shown elements, so visibility is settled for all of them
    // before the first is placed.
    const bool shown[kShownCards] = {count >= 1, count >= 2, count > 2, count == 4};
    const int visible = static_cast<int>(std::count(std::begin(shown), std::end(shown), true));
    int slot = 0;
    for (int k = 0; k < kShownCards; ++k) {
        CardElement* element = Element(k);
        if (!element)
            continue;
        element->GetSceneObject().SetActive(shown[k]);
        if (!shown[k])
            continue;
        // The shown cards stand centred in a row.
        if (auto* rect = element->GetComponent<platform::RectTransform>()) {
            // With a pitch of 330, three cards stand at -330, 0 and 330, and two at -165 and 165.
            // The slot counts only placed cards, so hidden ones leave no gap.
            rect->anchoredPosition.x =
                (static_cast<float>(slot) - 0.5f * static_cast<float>(visible - 1)) * kCardPitch;
        }
        // Init remembers the current position as the resting one, so it has to follow the
        // placement; otherwise a shake would throw the card back to its old place.
        element->Init();
        ++slot;
    }

    // The loop covers every reward, not just the shown ones: a card without an element is still
    // granted, and only the display steps are skipped.
    for (int k = 0; k < count; ++k) {
        const CardDefinition& reward = _rewards[static_cast<size_t>(k)];
        models->Cards.AddAmount(reward.Id, 1);
        CardElement* element = Element(k);
        if (!element)
            continue;
        element->Id = reward.Id;
        // Read after the grant, so the number shown already includes the copy just won. If the
        // same card was drawn twice, the later element shows one more than was written for the
        // earlier one.
        if (const Card* card = models->Cards.Get(reward.Id)) {
            element->Set(*card);
            if (platform::TextWithShadow* amount = element->Amount.Get())
                amount->SetText(std::to_string(card->Amount));
        }
        if (platform::TextWithShadow* name = element->Name.Get())
            name->SetText(reward.Name);
        if (platform::TextWithShadow* rarity = element->Rarity.Get()) {
            rarity->SetText(reward.Rarity);
            rarity->SetColor(reward.Rarity == kRare ? kRareColor : kCommonColor);
        }
        element->SetAsset(reward.Image);
    }
}

}  // namespace game
