/*
 * Runs the shop from first set-up to granted goods: it fills the pack and chest tiles from the
 * definition sheets, switches between the two tabs and handles both kinds of purchase. A pack
 * press only starts a payment; the coins follow when the payments extension calls back into
 * Credit, whose answer tells it whether they were saved. A chest press is decided here: a running
 * cooldown or too few coins shakes the tile, otherwise the chest is stamped in the level model and
 * announced through OnChestOpened. Extensions are looked up at the moment of use and may be
 * missing, so the methods test them first.
 */
#include "ui/ShopScreen.h"

#include <memory>
#include <optional>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Label.h"
#include "progression/CoinPark.h"
#include "progression/ModelsExtension.h"
#include "services/ads/AbstractAdsManager.h"
#include "services/notifications/AbstractNotificationsManager.h"
#include "services/payments/PaymentsExtension.h"
#include "ui/ChestCard.h"
#include "ui/CoinsPack.h"
#include "ui/CurrencyElement.h"

namespace game {
namespace {

const platform::Color kPriceShort{1.0f, 0.0f, 0.0f, 1.0f};
const platform::Color kPriceCovered{1.0f, 1.0f, 1.0f, 1.0f};

// The store's products and the pack rows they credit.
std::optional<int> PackRow(const std::string& p_productId) {
    // These ids must agree with the StoreId column that RefreshPacks puts on the tiles. A product
    // on sale but not listed here can be paid for, yet Credit refuses it.
    if (p_productId == "coins1")
        return 1;
    if (p_productId == "coins2")
        return 2;
    if (p_productId == "coins3")
        return 3;
    return std::nullopt;
}

// An unset handle, or one whose object is gone, is passed over, so the tabs still switch when a
// panel or marker is absent.
void SetActive(const platform::Handle<platform::SceneObject>& p_object, bool p_active) {
    if (platform::SceneObject* object = p_object.Get())
        object->SetActive(p_active);
}

}  // namespace

void ShopScreen::Awake() {
    Create();
}

void ShopScreen::Create() {
    // Awake and OnOpen both call this; the flag keeps a second call from subscribing twice and
    // from throwing the player back to the packs tab.
    if (_created)
        return;
    AppController* controller = app();
    if (!controller)
        return;
    // Set only after the controller was found, so a call that came too early leaves the shop
    // uncreated and the next opening tries again.
    _created = true;
    if (auto* models = controller->GetExtension<ModelsExtension>())
        models->Currencies.OnCurrencyChanged.Add(this, &ShopScreen::OnCurrencyChanged);
    if (auto* payments = controller->GetExtension<PaymentsExtension>()) {
        payments->OnStoreStateChanged.Add(this, &ShopScreen::OnStoreStateChanged);
        // The creditor holds a handle rather than a bare pointer. Once the shop is gone it answers
        // false, the same answer as a credit that could not be saved.
        platform::Handle<ShopScreen> self(this);
        payments->SetCreditor(*this, [self](const std::string& p_productId) {
            ShopScreen* shop = self.Get();
            return shop && shop->Credit(p_productId);
        });
    }
    RefreshPacks();
    auto* definitions = controller->GetExtension<DefinitionsExtension>();
    // Chest ids and sheet rows count from 1, the array from 0: chest 4 sits in ChestCards[3].
    for (int id = 1; id <= kChestCount; ++id) {
        ChestCard* chest = ChestCards[static_cast<size_t>(id - 1)].Get();
        if (!chest || !definitions)
            continue;
        chest->Set(id, definitions->Chests.GetInt(id, Columns::Price),
                   definitions->Chests.GetValue(id, Columns::PriceType));
    }
    ShowPacks();
}

// Runs at creation, at each opening and on each change of the store's state, since a price may be
// known only after the tiles were first filled.
void ShopScreen::RefreshPacks() {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    if (!definitions)
        return;
    auto* payments = controller->GetExtension<PaymentsExtension>();
    for (int row = 1; row <= kPackCount; ++row) {
        CoinsPack* pack = CoinsPacks[static_cast<size_t>(row - 1)].Get();
        if (!pack)
            continue;
        const int amount = definitions->CoinsPacks.GetInt(row, Columns::Amount);
        const std::string storeId = definitions->CoinsPacks.GetValue(row, Columns::StoreId);
        const std::optional<ProductMetadata> metadata =
            payments ? payments->GetMetaData(storeId) : std::nullopt;
        // No metadata means no price to show, whether payments are missing or the product is not
        // known to them. The tile still receives its coin amount and store id.
        if (metadata)
            pack->SetAmount(row, amount, metadata->localizedPriceString, metadata->isoCurrencyCode,
                            storeId);
        else
            pack->SetUnavailable(row, amount, storeId);
    }
}

void ShopScreen::OnStoreStateChanged() {
    RefreshPacks();
}

void ShopScreen::OnOpen() {
    // Does nothing once the shop is created. The price colours are refreshed separately below
    // because Create does not set them.
    Create();
    RefreshPacks();
    RefreshPrice();
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (CurrencyElement* counter = CoinsCounter.Get(); counter && models)
        counter->Set(Currency{Currency::HARD, models->Currencies.GetAmount(Currency::HARD)});
}

void ShopScreen::ShowPacks() {
    SetActive(PacksPanel, true);
    SetActive(SelectedCoins, true);
    SetActive(ChestsPanel, false);
    SetActive(SelectedChests, false);
}

void ShopScreen::ShowChests() {
    SetActive(PacksPanel, false);
    SetActive(SelectedCoins, false);
    SetActive(ChestsPanel, true);
    SetActive(SelectedChests, true);
}

// The amount passed with the event is not used: RefreshPrice reads the whole balance itself.
void ShopScreen::OnCurrencyChanged(int p_id, int) {
    if (p_id == Currency::HARD)
        RefreshPrice();
}

void ShopScreen::RefreshPrice() {
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!models)
        return;
    const int coins = models->Currencies.GetAmount(Currency::HARD);
    for (const platform::Handle<ChestCard>& handle : ChestCards) {
        ChestCard* chest = handle.Get();
        // Chests priced in anything but coins keep the colour they have.
        if (!chest || chest->PriceType != kPriceCoins)
            continue;
        // The same comparison as in OnBuyChest: 200 coins cover a price of 200, 199 turn it red.
        if (platform::Label* price = chest->PriceAmountText.Get())
            price->color = coins < chest->Price ? kPriceShort : kPriceCovered;
    }
}

void ShopScreen::OnBuyClicked(CoinsPack& p_coinsPack) {
    AppController* controller = app();
    auto* payments = controller ? controller->GetExtension<PaymentsExtension>() : nullptr;
    if (!payments || !p_coinsPack.IsAvailable()) {
        platform::Log::Warning("Coins pack " + p_coinsPack.StoreId +
                               " cannot be bought: the store is not available");
        return;
    }
    // No coins are added at this point; that is left to Credit.
    payments->OnPurchaseClicked(p_coinsPack.StoreId);
}

// Everything that can refuse the purchase is checked before a balance is touched. After that the
// order matters: flush old writes, start watching for failures, add the coins, flush again, and
// undo if the write failed.
bool ShopScreen::Credit(const std::string& p_productId) {
    const std::optional<int> row = PackRow(p_productId);
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!row) {
        platform::Log::Warning("Purchase of unknown product " + p_productId + ": nothing credited");
        return false;
    }
    auto* store = controller ? controller->GetExtension<LocalStoreExtension>() : nullptr;
    if (!definitions || !models || !store) {
        platform::Log::Error("Purchase of " + p_productId +
                             " not credited: the coins cannot be saved now");
        return false;
    }
    const int amount = definitions->CoinsPacks.GetInt(*row, Columns::Amount);
    // An empty or wrong sheet cell must not pass as a completed purchase that gave nothing.
    if (amount <= 0) {
        platform::Log::Error("Purchase of " + p_productId + " not credited: pack " +
                             std::to_string(*row) + " has no coins in the sheet");
        return false;
    }
    // The store hears "credited" only once the coins are on disk; a failed save takes them back
    // and leaves the purchase to be delivered again. Inside a level the balance is the level's
    // supplies, so the coins go to the parked balance that comes back when the level is left.
    store->Flush();  // what failed before is not this credit's failure
    bool saveFailed = false;
    // Declared after saveFailed, so the connection is dropped before the flag it refers to goes
    // out of scope.
    platform::ScopedConnection watch =
        store->OnWriteFailed.Connect([&saveFailed](const std::string& p_file, const std::string&) {
            // Just the two files that can hold the coins count; another file failing in the same
            // flush does not cancel the credit. Once set, the flag stays set.
            saveFailed = saveFailed || p_file == CurrenciesModel::Name || p_file == CoinPark::Name;
        });
    // The coins go to one balance only: when AddToParked answers false, the live one takes them.
    const bool parked = CoinPark::AddToParked(*store, amount);
    if (!parked)
        models->Currencies.AddAmount(Currency::HARD, amount);
    // Forces the write now, so that a failure has been reported before saveFailed is read.
    store->Flush();
    if (saveFailed) {
        // A park that could not be written still holds what it held.
        if (!parked) {
            // With 50 coins and a pack of 100, the live balance went to 150 and returns to 50
            // here. The flush then writes the restored figure, and the answer is false however
            // that write ends.
            models->Currencies.AddAmount(Currency::HARD, -amount);
            store->Flush();
        }
        platform::Log::Error("Purchase of " + p_productId +
                             " not credited: the coins could not be saved");
        return false;
    }
    return true;
}

void ShopScreen::OnBuyChest(ChestCard& p_chest) {
    // Decided afresh: a stamp written earlier in this frame counts already.
    p_chest.UpdateCooldown(ChestCard::GetTimestamp());
    if (p_chest.IsCooldown) {
        p_chest.Shake();
        return;
    }
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    // Without models the balance counts as 0, which refuses a coin chest with a price above 0 but
    // not a chest of another price type.
    const int balance = models ? models->Currencies.GetAmount(Currency::HARD) : 0;
    _chest = platform::Handle<ChestCard>(&p_chest);

    if (p_chest.PriceType == kPriceAd) {
        platform::Handle<ShopScreen> self(this);
        platform::Handle<ChestCard> chest(&p_chest);
        // Whichever way the video ends, the chest is granted once.
        auto answered = std::make_shared<bool>(false);
        // Both callbacks share one flag through the shared pointer, so copies of them still see
        // the same value. The first to run swaps false for true and goes on; a later one reads
        // true and returns. The handles cover a shop or tile that is gone when the video ends.
        auto onRewarded = [self, chest, answered] {
            if (std::exchange(*answered, true))
                return;
            platform::Log::Info("Video Ad - rewarded");
            if (ShopScreen* shop = self.Get())
                shop->GrantVideoChest(chest);
        };
        auto onFailed = [self, chest, answered](const std::string& p_message) {
            if (std::exchange(*answered, true))
                return;
            platform::Log::Warning("Vide Ad failed " + p_message);
            if (ShopScreen* shop = self.Get())
                shop->GrantVideoChest(chest);
        };
        auto* ads = controller ? controller->GetExtension<AbstractAdsManager>() : nullptr;
        if (!ads) {
            // Takes the same path as a failed video, so the chest is granted here too.
            onFailed("no ads service");
            return;
        }
        ads->ShowRewardedVideo(kPlacement, onRewarded, onFailed);
        return;
    }

    // A price type that is neither ad nor coins counts as free and ignores the balance.
    if (p_chest.PriceType != kPriceCoins || balance >= p_chest.Price) {
        // Only a granted chest starts its cooldown.
        if (p_chest.Cooldown() > 0)
            SetCooldown(p_chest);
        // The stamp is already written at this point, so listeners find the chest cooling down.
        RaiseChestOpened(p_chest.Id);
        return;
    }
    p_chest.Shake();
}

void ShopScreen::GrantVideoChest(const platform::Handle<ChestCard>& p_chest) {
    ChestCard* chest = p_chest.Get();
    if (!chest)
        return;
    RaiseChestOpened(chest->Id);
    // Not guarded by Cooldown() as in OnBuyChest: a chest without a cooldown is stamped as well,
    // but gets no notification.
    SetCooldown(*chest);
}

void ShopScreen::RaiseChestOpened(int p_id) {
    OnChestOpened.Raise(p_id);
}

void ShopScreen::SetCooldown(ChestCard& p_chest) {
    AppController* controller = app();
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!models)
        return;
    std::vector<ChestTimestamp>& stamps = models->Level.ChestTimestamps;
    // Keeps a single stamp per chest by removing the old one before the new one is added. The
    // erase invalidates the iterator, so the loop has to stop right there.
    for (auto it = stamps.begin(); it != stamps.end(); ++it) {
        if (it->Id == p_chest.Id) {
            stamps.erase(it);
            break;
        }
    }
    stamps.push_back({p_chest.Id, ChestCard::GetTimestamp()});
    models->Level.Save();

    const int cooldown = p_chest.Cooldown();
    // The controller needs no test here: models was reached through it.
    auto* notifications = controller->GetExtension<AbstractNotificationsManager>();
    if (cooldown <= 0 || !notifications)
        return;
    std::string name;
    if (auto* definitions = controller->GetExtension<DefinitionsExtension>())
        name = definitions->Chests.GetValue(p_chest.Id, kChestNameColumn);
    // The cooldown serves as the delay. Chest 3 uses id 1003, so the chests' notifications stay
    // apart.
    notifications->ScheduleNotification(cooldown, "Chest ready", name + " is ready to open.",
                                        kNotificationIdBase + p_chest.Id);
}

}  // namespace game
