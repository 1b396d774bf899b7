/*
 * Fills one coin pack of the shop, either with a store price or as unavailable. Both setters go
 * through Fill, which rewrites the labels, the ids and the button together, so a pack can change
 * from one state to the other without leftovers.
 */
#include "ui/CoinsPack.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace game {

void CoinsPack::SetAmount(int p_id, int p_amount, const std::string& p_price,
                          const std::string& p_currency, const std::string& p_storeId) {
    // A price of "4.99" and a currency of "USD" read as "4.99 USD".
    Fill(p_id, p_amount, p_storeId, p_price + " " + p_currency, true);
}

void CoinsPack::SetUnavailable(int p_id, int p_amount, const std::string& p_storeId) {
    Fill(p_id, p_amount, p_storeId, kUnavailable, false);
}

void CoinsPack::Fill(int p_id, int p_amount, const std::string& p_storeId,
                     const std::string& p_price, bool p_available) {
    StoreId = p_storeId;
    Id = p_id;
    Amount = p_amount;
    const std::string amount = std::to_string(p_amount) + " coins";
    for (auto* label : {AmountText.Get(), AmountShadowText.Get()}) {
        if (label)
            label->text = amount;
    }
    for (auto* label : {PriceAmountText.Get(), PriceShadowText.Get()}) {
        if (label)
            label->text = p_price;
    }
    // The flag is kept even when there is no button to disable.
    _available = p_available;
    if (platform::Button* button = BuyButton.Get())
        button->interactable = p_available;
}

}  // namespace game
