// The shop: which chest opens and when its cooldown starts, coins chests against the balance,
// the ad chest through a rewarded video, and bought packs credited to the coins.
#include "ui/ShopScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/CoinPark.h"
#include "ui/ChestCard.h"
#include "ui/ChestPopup.h"
#include "ui/CoinsPack.h"
#include "ui/ShopTestApp.h"

namespace game {
namespace {

using shoptest::Sheets;
using shoptest::ShopTestApp;

const platform::Color kRed{1, 0, 0, 1};
const platform::Color kWhite{1, 1, 1, 1};

// Chest 1 free with a cooldown, 2 for an ad, 3 for 100 coins with a cooldown, 4 free without.
const Sheets kSheets{
    "ID,Price,PriceType,Cooldown,Common Cards,Rare Cards,Chest Name\n"
    "1,0,Free,3600,2,0,Scavenger Box\n2,0,Ad,1800,2,1,Airdrop\n"
    "3,100,Coins,600,1,1,Crate\n4,0,Free,0,1,0,Bag\n",
    "", true};

// Records in openings the id of each chest the shop reports as opened. The tests call OnBuyChest
// directly, so no tap or layout is involved.
class ShopScreenTest : public ::testing::Test {
protected:
    // Takes the sheets as a parameter so that a derived fixture can boot the same shop on others.
    explicit ShopScreenTest(const Sheets& p_sheets = kSheets) : app(p_sheets) {
        opened = app.Shop().OnChestOpened.Connect([this](int p_id) { openings.push_back(p_id); });
    }
    // Any tween running on the card's rectangle counts as a shake.
    bool Shaking(int p_id) {
        auto* rect = app.Chest(p_id).GetComponent<platform::RectTransform>();
        return app.engine->Service<platform::TweenService>().IsTweening(*rect);
    }
    platform::Color PriceColour(int p_id) { return app.Chest(p_id).PriceAmountText->color; }

    ShopTestApp app;
    std::vector<int> openings;
    // Declared after app and openings, so the connection is cut before either of them is
    // destroyed.
    platform::ScopedConnection opened;
};

TEST_F(ShopScreenTest, ACoinsChestTheBalanceDoesNotCoverIsRedShakesAndStartsNoCooldown) {
    // Ten short of the 100 that chest 3 costs.
    app.models->Currencies.SetAmount(Currency::HARD, 90);
    app.Shop().Open();
    EXPECT_EQ(PriceColour(3), kRed);
    EXPECT_EQ(PriceColour(1), kWhite) << "only coins prices are coloured";
    app.Shop().OnBuyChest(app.Chest(3));
    EXPECT_TRUE(Shaking(3));
    EXPECT_TRUE(openings.empty());
    EXPECT_EQ(app.Stamp(3), nullptr) << "a refused chest starts no cooldown";
    EXPECT_FALSE(app.Popup().IsOpened());
}

TEST_F(ShopScreenTest, ACoveredCoinsChestOpensThePopupWhichTakesThePrice) {
    // Exactly the price, so the check has to accept a balance equal to it.
    app.models->Currencies.SetAmount(Currency::HARD, 100);
    app.Shop().Open();
    EXPECT_EQ(PriceColour(3), kWhite);
    app.Shop().OnBuyChest(app.Chest(3));
    EXPECT_EQ(openings, std::vector<int>{3});
    EXPECT_TRUE(app.Popup().IsOpened()) << "the controller shows the chest";
    // The row of chest 3 gives one common and one rare card, so two rewards.
    EXPECT_EQ(app.Popup().Rewards().size(), 2u);
    EXPECT_EQ(app.Coins(), 0);
    ASSERT_NE(app.Stamp(3), nullptr);
    EXPECT_EQ(PriceColour(3), kRed) << "the spent coins recolour the price";
    // The reminder is due when the cooldown of 600 s ends, and its id is 1000 plus the chest's id,
    // so each chest has one of its own.
    ASSERT_EQ(app.notifications->scheduled.size(), 1u);
    const shoptest::Scheduled& note = app.notifications->scheduled[0];
    EXPECT_EQ(note.seconds, 600);
    EXPECT_EQ(note.title, "Chest ready");
    EXPECT_EQ(note.message, "Crate is ready to open.");
    EXPECT_EQ(note.id, 1003);
}

TEST_F(ShopScreenTest, AChestCoolingDownOnlyShakes) {
    app.Shop().OnBuyChest(app.Chest(1));
    ASSERT_EQ(openings.size(), 1u);
    // The time is copied, not the pointer kept, because Stamp points into a vector that a further
    // purchase may change.
    const std::int64_t stamped = app.Stamp(1)->Timestamp;
    EXPECT_FALSE(Shaking(1));
    // Still inside the 3600 s cooldown: the card shakes, and neither the openings nor the stamp
    // change.
    app.Shop().OnBuyChest(app.Chest(1));
    EXPECT_EQ(openings.size(), 1u);
    EXPECT_TRUE(Shaking(1));
    EXPECT_EQ(app.Stamp(1)->Timestamp, stamped);
    // A chest without a cooldown opens every time.
    app.Shop().OnBuyChest(app.Chest(4));
    app.Shop().OnBuyChest(app.Chest(4));
    EXPECT_EQ(openings, (std::vector<int>{1, 4, 4}));
    // A cooldown of 0 writes no stamp, which is why nothing holds the chest back the second time.
    EXPECT_EQ(app.Stamp(4), nullptr);
}

TEST_F(ShopScreenTest, StampingTwiceLeavesOneStampAtTheLaterTime) {
    // Old stamps, as a save would hold them: chest 1 at time 5 and chest 2 at time 7. Chest 1's
    // must be replaced and not joined by a second one.
    app.models->Level.ChestTimestamps.push_back({1, 5});
    app.models->Level.ChestTimestamps.push_back({2, 7});
    app.Shop().SetCooldown(app.Chest(1));
    app.Shop().SetCooldown(app.Chest(1));
    EXPECT_EQ(app.StampCount(1), 1);
    // One unit of slack, as the clock may tick over between the stamping and this line.
    EXPECT_GE(app.Stamp(1)->Timestamp, ChestCard::GetTimestamp() - 1);
    EXPECT_EQ(app.Stamp(2)->Timestamp, 7) << "the other chest's stamp stays";
    // The recorder keeps both requests. It is the equal id that lets the second take the first
    // one's place.
    ASSERT_EQ(app.notifications->scheduled.size(), 2u);
    EXPECT_EQ(app.notifications->scheduled[1].id, 1001) << "the same id replaces the first";
}

TEST_F(ShopScreenTest, TheAdChestOpensAndIsStampedWhetherTheVideoWasWatchedOrFailed) {
    platform::LogCapture log;
    // Asking only starts the video. The chest's fate hangs on the callbacks kept in app.ads, which
    // the test calls itself.
    app.Shop().OnBuyChest(app.Chest(2));
    ASSERT_EQ(app.ads->placements, std::vector<std::string>{"rewarded_1"});
    EXPECT_TRUE(openings.empty()) << "nothing before the video ends";
    EXPECT_EQ(app.Stamp(2), nullptr);
    app.ads->onRewarded();
    EXPECT_TRUE(log.Contains("Video Ad - rewarded"));
    EXPECT_EQ(openings, std::vector<int>{2});
    ASSERT_NE(app.Stamp(2), nullptr);
    app.ads->onFailed("late");  // a stray second answer grants nothing more
    EXPECT_EQ(openings.size(), 1u);

    // Without this the 1800 s cooldown from the first opening would refuse the chest, and no
    // second video would be asked for.
    app.models->Level.ChestTimestamps.clear();
    app.Shop().OnBuyChest(app.Chest(2));
    // A failed video opens the chest as a watched one does, so a missing ad does not cost the
    // player the chest.
    app.ads->onFailed("no fill");
    EXPECT_TRUE(log.Contains("Vide Ad failed no fill"));
    EXPECT_EQ(openings, (std::vector<int>{2, 2}));
    EXPECT_NE(app.Stamp(2), nullptr);
}

TEST_F(ShopScreenTest, AVideoClosedEarlyOpensNothing) {
    // The request is left unanswered, so the chest must neither open nor start its cooldown.
    app.Shop().OnBuyChest(app.Chest(2));
    // The ads service calls neither callback.
    app.Frames(10);
    EXPECT_TRUE(openings.empty());
    EXPECT_EQ(app.Stamp(2), nullptr);
    EXPECT_FALSE(app.Popup().IsOpened());
}

class ShopWithoutAdsTest : public ShopScreenTest {
protected:
    // The same chests and the shipped cards, but no ads extension, so the shop finds no service to
    // ask.
    ShopWithoutAdsTest() : ShopScreenTest(Sheets{kSheets.chests, "", false}) {}
};

TEST_F(ShopWithoutAdsTest, WithoutAnAdsServiceTheAdChestCountsAsAFailedVideo) {
    platform::LogCapture log;
    app.Shop().OnBuyChest(app.Chest(2));
    EXPECT_TRUE(log.Contains("Vide Ad failed no ads service"));
    // The failure takes the same path as a failed video, so the chest opens within the call, with
    // no callback to wait for.
    EXPECT_EQ(openings, std::vector<int>{2});
}

TEST_F(ShopScreenTest, ABoughtPackAddsItsRowsCoinsAndRecoloursThePrices) {
    app.models->Currencies.SetAmount(Currency::HARD, 50);
    app.Shop().Open();
    EXPECT_EQ(PriceColour(3), kRed);
    // Read from the definitions, so the test follows the sheet. The price turns white only if the
    // row brings the 50 coins up to at least 100.
    const int row2 = app.definitions->CoinsPacks.GetInt(2, "Amount");
    EXPECT_TRUE(app.Shop().Credit("coins2"));
    EXPECT_EQ(app.Coins(), 50 + row2);
    EXPECT_EQ(PriceColour(3), kWhite);

    platform::LogCapture log;
    // No row matches this product, so the balance stays and the refusal is logged.
    EXPECT_FALSE(app.Shop().Credit("coins9"));
    EXPECT_EQ(app.Coins(), 50 + row2) << "an unknown product credits nothing";
    EXPECT_TRUE(log.Contains("Purchase of unknown product coins9: nothing credited"));
}

TEST_F(ShopScreenTest, APackWhoseCoinsCannotBeSavedIsNotCredited) {
    app.models->Currencies.SetAmount(Currency::HARD, 50);
    // Finishes the write of the 50 coins first, so that the temporary name is free for the folder
    // and only the credit's own save fails.
    app.store->Flush();
    // The balance's file cannot be replaced while its temporary name is taken by a folder.
    const auto blocker = app.store->GetPath(std::string(CurrenciesModel::Name) + ".tmp");
    std::filesystem::create_directory(blocker);
    {
        platform::LogCapture log;
        // The credit adds the coins, fails to save them and has to undo the addition, or the same
        // purchase delivered again would count twice.
        EXPECT_FALSE(app.Shop().Credit("coins1"));
        EXPECT_TRUE(log.Contains("Purchase of coins1 not credited: the coins could not be saved"));
    }
    EXPECT_EQ(app.Coins(), 50) << "the coins are taken back";
    std::filesystem::remove(blocker);
    EXPECT_TRUE(app.Shop().Credit("coins1")) << "delivered again, it is credited";
    EXPECT_EQ(app.Coins(), 50 + app.definitions->CoinsPacks.GetInt(1, "Amount"));
}

TEST_F(ShopScreenTest, APackCreditedInsideALevelWaitsInTheParkNotInTheSupplies) {
    app.models->Currencies.SetAmount(Currency::HARD, 500);
    // Puts the player's own 500 aside. From here on the same currency holds the level's supplies
    // until Release.
    CoinPark::Park(*app.store, app.models->Currencies);
    app.models->Currencies.SetAmount(Currency::HARD, 40);  // the level's supplies
    const int row1 = app.definitions->CoinsPacks.GetInt(1, "Amount");
    EXPECT_TRUE(app.Shop().Credit("coins1"));
    EXPECT_EQ(app.Coins(), 40) << "the supplies stay the level's";
    // The pack is added to the parked amount, since coins added to the supplies would be lost when
    // the level ends.
    EXPECT_EQ(CoinPark::Parked(*app.store), 500 + row1);

    app.models->Currencies.SetAmount(Currency::HARD, 0);  // every supply spent on towers
    // Release puts the parked amount back in place of whatever supplies are left, here none.
    CoinPark::Release(*app.store, app.models->Currencies);
    EXPECT_EQ(app.Coins(), 500 + row1) << "the bought coins outlive the level";
}

TEST_F(ShopScreenTest, PacksWithoutAStoreAreUnavailableAndTheTabsSwap) {
    for (int row = 1; row <= ShopScreen::kPackCount; ++row) {
        // Rows count from 1 and tiles from 0, so row 1 is tile 0.
        const CoinsPack& pack = *app.Shop().CoinsPacks[static_cast<size_t>(row - 1)];
        EXPECT_EQ(pack.AmountText->text,
                  std::to_string(app.definitions->CoinsPacks.GetInt(row, "Amount")) + " coins");
        EXPECT_EQ(pack.PriceAmountText->text, "Unavailable");
        EXPECT_FALSE(pack.BuyButton->interactable);
    }
    ShopScreen& shop = app.Shop();
    EXPECT_TRUE(shop.PacksPanel->IsActiveSelf());
    EXPECT_FALSE(shop.ChestsPanel->IsActiveSelf());
    // The panels and the marks of the selected tab have to swap together, so all four are checked.
    shop.ShowChests();
    EXPECT_FALSE(shop.PacksPanel->IsActiveSelf());
    EXPECT_FALSE(shop.SelectedCoins->IsActiveSelf());
    EXPECT_TRUE(shop.ChestsPanel->IsActiveSelf());
    EXPECT_TRUE(shop.SelectedChests->IsActiveSelf());
}

// Builds its own application instead of using the fixture, because it needs the scripted store and
// the shipped sheets.
TEST(ShopStoreTest, PackTilesWaitForTheStoreAndTheShopCreditsItsPurchasesOnce) {
    ShopTestApp app({}, true);
    // Tile 1 shows row 2, hence product "coins2" below.
    const CoinsPack& pack = *app.Shop().CoinsPacks[1];
    EXPECT_EQ(pack.PriceAmountText->text, "Unavailable");
    EXPECT_FALSE(pack.BuyButton->interactable);

    app.shopStore->Start();
    EXPECT_EQ(pack.PriceAmountText->text, "$1.00 USD") << "the tiles follow the store's start";
    EXPECT_EQ(pack.PriceShadowText->text, "$1.00 USD");
    EXPECT_TRUE(pack.BuyButton->interactable);
    // Buying only asks the store. The coins come with Deliver and not with the click.
    app.Shop().OnBuyClicked(*app.Shop().CoinsPacks[1]);
    EXPECT_EQ(app.shopStore->initiated, std::vector<std::string>{"coins2"});

    const int row2 = app.definitions->CoinsPacks.GetInt(2, "Amount");
    EXPECT_EQ(app.shopStore->Deliver("t-1", "coins2"), PurchaseProcessingResult::Complete);
    EXPECT_EQ(app.Coins(), row2);
    // The same transaction id again: the answer is still Complete, so the store can stop
    // delivering it, but the balance does not move.
    EXPECT_EQ(app.shopStore->Deliver("t-1", "coins2"), PurchaseProcessingResult::Complete);
    EXPECT_EQ(app.Coins(), row2) << "a purchase delivered again is not credited again";
}

}  // namespace
}  // namespace game
