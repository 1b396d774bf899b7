// A chest tile's cooldown: decided from the chest's own stamp, never longer than the cooldown
// from now, and counted down in hours, minutes and seconds without leading zeros.
#include "ui/ChestCard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Label.h"
#include "ui/ShopTestApp.h"

namespace game {
namespace {

using shoptest::ShopTestApp;

// In seconds. Stamps are set relative to it and it is passed in as the current time, so the
// results don't depend on the real clock.
constexpr std::int64_t kNow = 1'900'000'000;

class ChestCardTest : public ::testing::Test {
protected:
    ChestCardTest()
        : app({"ID,Price,PriceType,Cooldown,Common Cards,Rare Cards,Chest Name\n"
               "1,0,Free,3700,2,0,Box\n2,0,Free,90000,2,0,Crate\n3,150,Coins,0,2,2,Free "
               "again\n4,0,Free,600,2,0,Small\n",
               "", true}) {}

    // Appends without replacing: stamping one chest twice in a test would leave two entries for
    // it.
    void Stamp(int p_id, std::int64_t p_at) {
        app.models->Level.ChestTimestamps.push_back({p_id, p_at});
    }
    // Both countdown labels, after the per-frame rule at kNow.
    std::string Countdown(int p_id) {
        ChestCard& chest = app.Chest(p_id);
        chest.UpdateCooldown(kNow);
        EXPECT_EQ(chest.CooldownTimeText->text, chest.CooldownTimeShadowText->text);
        return chest.CooldownTimeText->text;
    }

    ShopTestApp app;
};

TEST_F(ChestCardTest, TheCountdownShowsTotalHoursMinutesAndSecondsWithoutLeadingZeros) {
    struct Case {
        std::int64_t left;
        const char* text;
    };
    // 3,640 s is 1 h, 0 min and 40 s. Under an hour the hour part is dropped, but the minutes stay
    // even at zero, so 59 s reads "0:59".
    const Case cases[] = {{3600, "1:0:0"},       {3640, "1:0:40"},  {59, "0:59"}, {245, "4:5"},
                          {25 * 3600, "25:0:0"}, {90000, "25:0:0"}, {1, "0:1"}};
    for (const Case& c : cases)
        EXPECT_EQ(ChestCard::FormatCountdown(c.left), c.text) << c.left << " s left";
}

TEST_F(ChestCardTest, AStampCoolsItsOwnChestDown) {
    Stamp(1, kNow - 100);  // 100 s into 3,700 s
    EXPECT_EQ(Countdown(1), "1:0:0");
    EXPECT_TRUE(app.Chest(1).IsCooldown);
    EXPECT_EQ(app.Chest(1).UnlockTimestamp, kNow + 3600);
    EXPECT_EQ(Countdown(4), "") << "a stamp of another chest does not count";
    EXPECT_FALSE(app.Chest(4).IsCooldown);

    // 90,000 - 10 = 89,990 s left: 24 h take 86,400, and the other 3,590 s are 59 min 50 s. Hours
    // are not carried over into days.
    Stamp(2, kNow - 10);
    EXPECT_EQ(Countdown(2), "24:59:50") << "a wait past a day shows its hours";
}

TEST_F(ChestCardTest, AnEndedCooldownAndAChestWithoutOneShowNothing) {
    // Exactly the 600 s of chest 4 have passed, so this is the boundary: zero seconds left already
    // counts as ended.
    Stamp(4, kNow - 600);
    EXPECT_EQ(Countdown(4), "");
    EXPECT_FALSE(app.Chest(4).IsCooldown);
    Stamp(3, kNow);
    EXPECT_EQ(Countdown(3), "");
    EXPECT_FALSE(app.Chest(3).IsCooldown) << "cooldown 0 never cools";
}

TEST_F(ChestCardTest, AStampInTheFutureLocksNoLongerThanTheCooldownFromNow) {
    // Taken as it stands, the stamp would lock the chest for 1,003,700 s. The wait is cut to the
    // full cooldown of 3,700 s, which reads "1:1:40".
    Stamp(1, kNow + 1'000'000);  // the clock was set back
    EXPECT_EQ(Countdown(1), "1:1:40");
    EXPECT_EQ(app.Chest(1).UnlockTimestamp, kNow + 3700);
}

TEST_F(ChestCardTest, TheTileShowsTheChestFromTheSheet) {
    EXPECT_EQ(app.Chest(1).PriceAmountText->text, "Free");
    EXPECT_EQ(app.Chest(3).PriceAmountText->text, "150");
    EXPECT_EQ(app.Chest(3).Price, 150);
    EXPECT_EQ(app.Chest(3).PriceType, "Coins");
    // The tile adds both rarities up: 2 common and 2 rare.
    EXPECT_EQ(app.Chest(3).AmountText->text, "4 cards");
    EXPECT_EQ(app.Chest(1).Cooldown(), 3700);
}

}  // namespace
}  // namespace game
