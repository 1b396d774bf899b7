#pragma once
// One coin pack tile of the shop: "500 coins", its store price, and a buy button that is off
// while the store has no price for the pack.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace game {

class CoinsPack : public platform::Component {
public:
    static constexpr const char* kUnavailable = "Unavailable";

    platform::Handle<platform::Label> AmountShadowText;
    platform::Handle<platform::Label> AmountText;
    platform::Handle<platform::Label> PriceShadowText;
    platform::Handle<platform::Label> PriceAmountText;
    int Id = 0;
    int Amount = 0;
    std::string StoreId;
    platform::Handle<platform::Button> BuyButton;

    // Fills the tile: "<amount> coins", and "<price> <currency>" with buying on.
    void SetAmount(int p_id, int p_amount, const std::string& p_price,
                   const std::string& p_currency, const std::string& p_storeId);
    // The store cannot sell the pack now: "Unavailable", with buying off.
    void SetUnavailable(int p_id, int p_amount, const std::string& p_storeId);
    bool IsAvailable() const { return _available; }

private:
    void Fill(int p_id, int p_amount, const std::string& p_storeId, const std::string& p_price,
              bool p_available);

    bool _available = false;
};

}  // namespace game
