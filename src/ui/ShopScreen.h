#pragma once
// The shop: coin packs bought through the store, and chests opened for coins, for a rewarded
// video or for free, each then waiting out its cooldown. The shop decides whether a chest may
// open, stamps its cooldown, and raises OnChestOpened for the controller to show its cards. It is
// the store's one creditor of bought coin packs.
#include <array>
#include <string>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "ui/Screen.h"

namespace platform {
class SceneObject;
}

namespace game {

class ChestCard;
class CoinsPack;
class CurrencyElement;

class ShopScreen : public Screen {
public:
    using ChestOpenedDelegate = platform::Event<ShopScreen, int>;

    static constexpr int kPackCount = 3;
    static constexpr int kChestCount = 4;
    static constexpr const char* kPriceCoins = "Coins";
    static constexpr const char* kPriceAd = "Ad";
    static constexpr const char* kPlacement = "rewarded_1";
    static constexpr const char* kChestNameColumn = "Chest Name";
    // Local notifications of ready chests use 1000 + the chest id.
    static constexpr int kNotificationIdBase = 1000;

    std::array<platform::Handle<CoinsPack>, kPackCount> CoinsPacks;
    std::array<platform::Handle<ChestCard>, kChestCount> ChestCards;
    platform::Handle<platform::SceneObject> PacksPanel;
    platform::Handle<platform::SceneObject> ChestsPanel;
    platform::Handle<platform::SceneObject> SelectedCoins;
    platform::Handle<platform::SceneObject> SelectedChests;
    // The coin balance shown in the shop (may be unset).
    platform::Handle<CurrencyElement> CoinsCounter;
    // (chest id): a chest was granted; the controller shows its cards.
    ChestOpenedDelegate OnChestOpened;

    void Awake() override;
    // The shop's creation: subscriptions, the pack and chest tiles, the packs tab. Runs once,
    // at the latest when the shop first comes to life.
    void Create();

    void ShowPacks();
    void ShowChests();
    void OnBuyClicked(CoinsPack& p_coinsPack);
    void OnBuyChest(ChestCard& p_chest);
    // Stamps the chest's cooldown as starting now, and schedules its ready notification.
    void SetCooldown(ChestCard& p_chest);
    // Credits a bought pack to the coins and waits for them to be saved; false (nothing
    // credited) for an unknown product or when the coins cannot be saved.
    bool Credit(const std::string& p_productId);
    // Colours the "Coins" chests' prices: red when the coins do not cover them.
    void RefreshPrice();
    // Fills the pack tiles from the sheet and the store's prices.
    void RefreshPacks();

protected:
    void OnOpen() override;

private:
    void OnCurrencyChanged(int p_id, int p_amount);
    void OnStoreStateChanged();
    // The rewarded video's end, either way: the chest opens, then is stamped.
    void GrantVideoChest(const platform::Handle<ChestCard>& p_chest);
    void RaiseChestOpened(int p_id);

    platform::Handle<ChestCard> _chest;
    bool _created = false;
};

}  // namespace game
