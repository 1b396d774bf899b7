// The chest popup: a chest's cards drawn from the common and rare pools of the Cards sheet,
// each granted and saved on its own, the first of them shown, and a "Coins" chest paid.
#include "ui/ChestPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextWithShadow.h"
#include "support/Files.h"
#include "ui/CardElement.h"
#include "ui/ShopTestApp.h"

namespace game {
namespace {

using shoptest::Sheets;
using shoptest::ShopTestApp;

constexpr const char* kChestsHeader =
    "ID,Price,PriceType,Cooldown,Common Cards,Rare Cards,Chest Name\n";

// Active flags of the four card elements, in order from 1 to 4.
std::vector<bool> Shown(const ChestPopup& p_popup) {
    std::vector<bool> shown;
    for (const auto* element : {&p_popup.CardElement1, &p_popup.CardElement2, &p_popup.CardElement3,
                                &p_popup.CardElement4})
        shown.push_back((*element)->GetSceneObject().IsActiveSelf());
    return shown;
}

// Adds up the amounts over all card ids, because the tests know how many cards a chest grants but
// not which ones it draws.
int CardsOwned(const ShopTestApp& p_app) {
    int total = 0;
    for (int id = 1; id <= CardsModel::CARD_COUNT; ++id)
        total += p_app.models->Cards.GetAmount(id);
    return total;
}

TEST(ChestPopupTest, TwoCommonAndOneRareAreGrantedSavedOneByOneAndShownInThreeElements) {
    // The shipped Airdrop: 2 common, 1 rare.
    ShopTestApp app;
    std::vector<std::pair<int, int>> changes;
    // Connected before the chest is opened, so that the first grant is counted too.
    auto counted = app.models->Cards.OnCardChanged.Connect(
        [&changes](int p_id, int p_amount) { changes.emplace_back(p_id, p_amount); });
    app.Popup().SetChest(2);
    // Rewards come in draw order, the common cards first and then the rare ones, which is why
    // index 2 is the rare card here.
    const auto& rewards = app.Popup().Rewards();
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0].Rarity, "Common");
    EXPECT_EQ(rewards[1].Rarity, "Common");
    EXPECT_NE(rewards[2].Rarity, "Common");
    EXPECT_EQ(Shown(app.Popup()), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(CardsOwned(app), 3);
    // Each grant is its own change, saved as it happens: the file holds all three.
    EXPECT_EQ(changes.size(), 3u);
    // Flushed first, so that the file read next holds the grants.
    app.store->Flush();
    const std::string saved = testing_support::ReadFile(app.store->GetPath(CardsModel::Name));
    // Amounts are added up instead of counting entries, so the total would still be 3 if one card
    // had been drawn twice and stored as a single entry with amount 2.
    int inFile = 0;
    const nlohmann::json file = nlohmann::json::parse(saved);
    for (const auto& card : file["Cards"])
        inFile += card["Amount"].get<int>();
    EXPECT_EQ(inFile, 3) << saved;
    // Each shown element names its card; the rare one in the rare colour.
    const CardElement& third = *app.Popup().CardElement3;
    EXPECT_EQ(third.Name->GetText(), rewards[2].Name);
    EXPECT_EQ(third.Rarity->Text->color, (platform::Color{0.97f, 0.6f, 0.08f, 1.0f}));
    EXPECT_EQ(app.Popup().CardElement1->Rarity->Text->color,
              (platform::Color{0.66f, 0.5f, 0.36f, 1.0f}));
    EXPECT_EQ(app.Coins(), 0) << "an ad chest costs nothing here";
}

TEST(ChestPopupTest, CountsDecideTheShownElementsAndNoStaleCardStays) {
    ShopTestApp app({std::string(kChestsHeader) + "1,0,Free,0,3,2,Five\n2,0,Free,0,1,0,One\n"
                                                  "3,0,Free,0,2,2,Four\n4,0,Free,0,2,0,Two\n",
                     "", true});
    struct Case {
        int chest;
        size_t granted;
        std::vector<bool> shown;
    };
    // Element 4 only for exactly four cards: five show the first three.
    const Case cases[] = {{3, 4, {true, true, true, true}},
                          {1, 5, {true, true, true, false}},
                          {2, 1, {true, false, false, false}},
                          {4, 2, {true, true, false, false}}};
    // Ownership builds up over the cases: 4, then 9, 10 and 12. Chest 1 adds all five of its cards
    // although three are shown.
    int owned = 0;
    for (const Case& c : cases) {
        app.Popup().SetChest(c.chest);
        owned += static_cast<int>(c.granted);
        EXPECT_EQ(app.Popup().Rewards().size(), c.granted) << "chest " << c.chest;
        EXPECT_EQ(Shown(app.Popup()), c.shown) << "chest " << c.chest;
        EXPECT_EQ(CardsOwned(app), owned) << "chest " << c.chest << ": every card granted";
    }
}

TEST(ChestPopupTest, AnEmptyPoolIsSkippedWithAWarningAndOtherRaritiesAreRareInTheCommonColour) {
    // Every card in this sheet is Epic. That leaves the common pool empty and puts the Epic cards
    // in the rare pool, so of the 2 + 1 cards chest 1 asks for, a single one can be drawn.
    ShopTestApp app(
        {std::string(kChestsHeader) +
             "1,0,Free,0,2,1,Odd\n2,0,Free,0,1,0,B\n3,0,Free,0,1,0,C\n4,0,Free,0,1,0,D\n",
         "ID,Name,Image,Rarity,Type,Object ID,Upgrade\n"
         "1,A,Card1,Epic,Tower,1,5\n2,B,Card2,Epic,Tower,2,5\n3,C,Card3,Epic,Tower,3,5\n"
         "4,D,Card4,Epic,Tower,4,5\n5,E,Card5,Epic,Blocker,1,5\n"
         "6,F,Card6,Epic,Blocker,2,5\n7,G,Card7,Epic,Blocker,3,5\n"});
    // The capture has to exist before the chest is opened, or the warning would be missed.
    platform::LogCapture log;
    app.Popup().SetChest(1);
    ASSERT_EQ(app.Popup().Rewards().size(), 1u) << "no common card exists; the rare one is drawn";
    EXPECT_EQ(app.Popup().Rewards()[0].Rarity, "Epic");
    EXPECT_TRUE(log.Contains("Chest 1 asks for 2 common cards, but the Cards sheet has none"))
        << "the skipped draw is told";
    EXPECT_EQ(Shown(app.Popup()), (std::vector<bool>{true, false, false, false}));
    // The same colour as a Common card's: being drawn from the rare pool does not give a card the
    // rare colour.
    EXPECT_EQ(app.Popup().CardElement1->Rarity->Text->color,
              (platform::Color{0.66f, 0.5f, 0.36f, 1.0f}));
}

TEST(ChestPopupTest, OnlyACoinsChestTakesItsPrice) {
    // All three chests tried here have the price 100, so the price type alone decides. The match
    // is case-sensitive: "coins" is not charged.
    ShopTestApp app({std::string(kChestsHeader) + "1,100,Coins,0,1,0,Paid\n2,100,Ad,0,1,0,Ad\n"
                                                  "3,100,coins,0,1,0,Lower\n4,0,Free,0,1,0,D\n",
                     "", true});
    // HARD is the balance that Coins() reads: 250 - 100 leaves the 150 expected below.
    app.models->Currencies.SetAmount(Currency::HARD, 250);
    app.Popup().SetChest(1);
    EXPECT_EQ(app.Coins(), 150);
    app.Popup().SetChest(2);
    app.Popup().SetChest(3);
    EXPECT_EQ(app.Coins(), 150) << "only exactly \"Coins\" costs coins";
}

}  // namespace
}  // namespace game
