/*
 * Runs one chest tile of the shop. Set writes the fixed texts from the chest's definition and
 * keeps its cooldown length. From then on Update compares the current time with the chest's stamp
 * in the level model each frame, and the result goes into IsCooldown, UnlockTimestamp and the
 * countdown labels. Labels come in pairs, a text and its shadow, which are given the same string.
 */
#include "ui/ChestCard.h"

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "platform/Engine.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"
#include "progression/ChestCooldown.h"
#include "progression/ModelsExtension.h"
#include "ui/ShopScreen.h"
#include "ui/TileShake.h"

namespace game {

void ChestCard::Init() {
    if (auto* rect = GetComponent<platform::RectTransform>())
        _anchoredPos = rect->anchoredPosition;
    _initialised = true;
    WriteCooldown("");
}

// The three fields are stored even when the definitions can't be reached; the labels and the
// cooldown then stay as they were.
void ChestCard::Set(int p_id, int p_price, const std::string& p_priceType) {
    Id = p_id;
    Price = p_price;
    PriceType = p_priceType;
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions)
        return;
    _cooldown = definitions->Chests.GetInt(p_id, Columns::Cooldown);
    const int cards = definitions->Chests.GetInt(p_id, Columns::CommonCards) +
                      definitions->Chests.GetInt(p_id, Columns::RareCards);
    if (platform::TextWithShadow* name = NameText.Get())
        name->SetText(definitions->Chests.GetValue(p_id, ShopScreen::kChestNameColumn));
    const std::string amount = std::to_string(cards) + (cards == 1 ? " card" : " cards");
    for (auto* label : {AmountText.Get(), AmountShadowText.Get()}) {
        if (label)
            label->text = amount;
    }
    const bool coins = PriceType == ShopScreen::kPriceCoins;
    // Only a coin price shows its number. A price type that is neither coins nor an ad reads as
    // free.
    const std::string price = coins                               ? std::to_string(Price)
                              : PriceType == ShopScreen::kPriceAd ? "Watch ad"
                                                                  : "Free";
    for (auto* label : {PriceAmountText.Get(), PriceShadowText.Get()}) {
        if (label)
            label->text = price;
    }
    if (platform::UiImage* icon = PriceIcon.Get())
        icon->GetSceneObject().SetActive(coins);
    if (platform::RectTransform* rect = PriceRect.Get()) {
        // Beside the icon the caption moves 30 to the right and narrows by 30 on both sides, from
        // 300 to 240. Without the icon it is centred at the full 300.
        rect->anchoredPosition.x = coins ? kPriceBesideIcon : 0.0f;
        rect->sizeDelta.x = coins ? kPriceWidth - 2.0f * kPriceBesideIcon : kPriceWidth;
    }
}

void ChestCard::Update() {
    UpdateCooldown(GetTimestamp());
}

void ChestCard::UpdateCooldown(std::int64_t p_now) {
    // A chest without a cooldown, or a tile that has not been set yet, is left alone, so its
    // labels are not rewritten every frame.
    if (_cooldown <= 0)
        return;
    // Cleared first, so a chest with no unlock time, or a missing level model, counts as ready.
    IsCooldown = false;
    if (ModelsExtension* models = Models()) {
        const std::optional<std::int64_t> unlock =
            ChestCooldown::UnlockTime(models->Level.ChestTimestamps, Id, _cooldown, p_now);
        if (unlock) {
            UnlockTimestamp = *unlock;
            // The chest is ready in the very second of its unlock time, so the countdown never
            // shows 0:0 while IsCooldown is true.
            IsCooldown = p_now < UnlockTimestamp;
        }
    }
    RefreshCooldown(p_now);
}

void ChestCard::RefreshCooldown(std::int64_t p_now) {
    WriteCooldown(IsCooldown ? FormatCountdown(UnlockTimestamp - p_now) : std::string());
}

ModelsExtension* ChestCard::Models() {
    if (!_models) {
        AppController* controller = app();
        _models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    }
    return _models.Get();
}

// Negative input counts as zero and gives "0:0". 3725 seconds give 1 hour, 125 / 60 = 2 minutes
// and 5 seconds, so "1:2:5"; 90061 seconds give "25:1:1".
std::string ChestCard::FormatCountdown(std::int64_t p_seconds) {
    const std::int64_t left = p_seconds > 0 ? p_seconds : 0;
    // Total hours: a wait longer than a day reads as its hours, never as its remainder.
    const std::int64_t hours = left / 3600;
    const std::int64_t minutes = left % 3600 / 60;
    const std::int64_t seconds = left % 60;
    if (hours > 0)
        return std::to_string(hours) + ":" + std::to_string(minutes) + ":" +
               std::to_string(seconds);
    return std::to_string(minutes) + ":" + std::to_string(seconds);
}

std::int64_t ChestCard::GetTimestamp() {
    return ChestCooldown::Now();
}

void ChestCard::WriteCooldown(const std::string& p_text) {
    for (auto* label : {CooldownTimeText.Get(), CooldownTimeShadowText.Get()}) {
        if (label)
            label->text = p_text;
    }
}

void ChestCard::Shake() {
    auto* rect = GetComponent<platform::RectTransform>();
    if (!rect)
        return;
    // A tile shaken before its setup takes its present position as the resting one. Init also
    // blanks the countdown, which the next Update writes again if the chest is cooling down.
    if (!_initialised)
        Init();
    TileShake::Shake(*rect, _anchoredPos);
}

}  // namespace game
