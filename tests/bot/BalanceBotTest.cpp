// The balance bot's strategy on small views: the carrier's errands, the engineer's towers, the
// builder's choke points, and the menus it opened.
#include <gtest/gtest.h>

#include "bot/BalanceBot.h"

namespace {

using game::BalanceBot;
using game::BotView;
using game::InputEvent;
using Kind = InputEvent::Kind;

// A 9 x 5 field with the base in the middle of the left edge and a spawn on the right.
BotView Field() {
    BotView view;
    view.running = true;
    view.width = 9;
    view.height = 5;
    view.base = {0, 2};
    view.characters = {{"builder", "Idle", 140.0f, {0, 2}, false},
                       {"carrier", "Idle", 100.0f, {0, 2}, false},
                       {"engineer", "Idle", 120.0f, {0, 2}, false}};
    view.spawns = {{8, 2}};
    view.towerOffers = {{1, 20, 2}, {4, 35, 3}};
    view.blockerOffers = {{1, 5, 0}, {2, 12, 0}};
    return view;
}

void SetState(BotView& p_view, const std::string& p_kind, const std::string& p_state) {
    for (BotView::Character& character : p_view.characters) {
        if (character.kind == p_kind)
            character.state = p_state;
    }
}

TEST(BalanceBotTest, TheCarrierFetchesTheNearestGasUnlessTowersWantSupplies) {
    BotView view = Field();
    view.resources = {{{5, 0}, true, 30.0f}, {{2, 0}, true, 30.0f}, {{1, 4}, false, 40.0f}};
    BalanceBot bot;
    std::optional<InputEvent> event = bot.Decide(view, 1.0f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::Tap);
    EXPECT_EQ(event->cell, glm::ivec2(2, 0));
    EXPECT_EQ(event->time, 1.0f);

    // An empty slot by the route and no supplies for the cheapest tower: supplies first.
    view.towerSlots = {{4, 3}};
    view.supplies = 10;
    event = BalanceBot().Decide(view, 1.0f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->cell, glm::ivec2(1, 4));

    // An emptied can is not worth the walk; a zombie beside the near one sends it further.
    view.towerSlots.clear();
    view.resources[1].stock = 0.0f;
    view.resources.push_back({{3, 4}, true, 30.0f});
    view.zombies = {{3, 3}};
    event = BalanceBot().Decide(view, 1.0f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->cell, glm::ivec2(5, 0));
}

TEST(BalanceBotTest, TheEngineerBuildsTheCheapestTowerOnTheSlotThatCoversTheRoute) {
    BotView view = Field();
    SetState(view, "carrier", "OnPathToTakeResources");
    // Two slots by the route along row 2: one in reach of five of its cells, two of them by
    // the base, one in a far corner in reach of three.
    view.towerSlots = {{4, 0}, {8, 4}};
    view.obstacles = {{7, 3}, {8, 3}};
    view.supplies = 40;
    BalanceBot bot;
    std::optional<InputEvent> event = bot.Decide(view, 2.0f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::Tap);
    EXPECT_EQ(event->cell, glm::ivec2(4, 0));

    // The menu opens: the bot picks the card it opened it for.
    view.screens = {"LevelScreen", "TowerMenu"};
    event = bot.Decide(view, 2.5f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::ChooseTower);
    EXPECT_EQ(event->id, 1);

    // A menu it did not ask for, or one it can no longer pay, is closed.
    event = bot.Decide(view, 3.0f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::CloseMenu);

    // A slot with a tower on it is not built again, and the other waits for the supplies.
    view.screens = {"LevelScreen"};
    view.towers = {{{4, 0}, 1, true}};
    view.supplies = 19;
    EXPECT_FALSE(BalanceBot().Decide(view, 4.0f));
    view.supplies = 20;
    event = BalanceBot().Decide(view, 4.0f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->cell, glm::ivec2(8, 4));
}

TEST(BalanceBotTest, TheBuilderBlocksTheRouteWhereATowerCoversItButNeverCutsOffAResource) {
    BotView view = Field();
    SetState(view, "carrier", "TakingResources");
    view.towerSlots = {{3, 1}};
    view.towers = {{{3, 1}, 1, true}};
    view.supplies = 30;
    view.zombies = {{8, 2}};
    BalanceBot bot;
    std::optional<InputEvent> event = bot.Decide(view, 5.0f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::Tap);
    // On the route (row 2), in the tower's range, at least two steps from the base, nearest it.
    EXPECT_EQ(event->cell, glm::ivec2(2, 2));
    view.screens = {"LevelScreen", "BlockerMenu"};
    event = bot.Decide(view, 5.5f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::ChooseBlocker);
    EXPECT_EQ(event->id, 2) << "the sturdiest blocker that 30 supplies pay for";

    // Walls leave row 2 as the only way to a gas can behind it: no blocker there.
    view.screens = {"LevelScreen"};
    view.obstacles = {{2, 0}, {2, 1}, {2, 3}, {2, 4}};
    view.resources = {{{6, 2}, true, 30.0f}};
    SetState(view, "carrier", "OnPathToBase");
    event = BalanceBot().Decide(view, 6.0f);
    if (event) {
        EXPECT_NE(event->cell, glm::ivec2(2, 2));
    }

    // No zombies out: the builder waits.
    view.obstacles.clear();
    view.zombies.clear();
    EXPECT_FALSE(BalanceBot().Decide(view, 7.0f));
}

TEST(BalanceBotTest, ASlotWhoseTapMetATowerInFrontIsLeftForTheNext) {
    BotView view = Field();
    SetState(view, "carrier", "OnPathToBase");
    view.towerSlots = {{4, 1}, {4, 3}};
    view.supplies = 40;
    BalanceBot bot;
    std::optional<InputEvent> event = bot.Decide(view, 1.0f);
    ASSERT_TRUE(event);
    const glm::ivec2 first = event->cell;
    // The tap reached the tower standing before that slot on screen: its removal is offered.
    view.screens = {"LevelScreen", "RemoveBlockerTowerConfirmPopup"};
    event = bot.Decide(view, 1.5f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::Cancel);
    view.screens = {"LevelScreen"};
    event = bot.Decide(view, 2.0f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::Tap);
    EXPECT_NE(event->cell, first);
}

TEST(BalanceBotTest, NothingIsDoneOnALevelThatIsOverAndAPopupIsCancelled) {
    BotView view = Field();
    view.resources = {{{2, 0}, true, 30.0f}};
    view.running = false;
    EXPECT_FALSE(BalanceBot().Decide(view, 1.0f));
    view.running = true;
    view.screens = {"LevelScreen", "RemoveBlockerTowerConfirmPopup"};
    const std::optional<InputEvent> event = BalanceBot().Decide(view, 1.0f);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::Cancel);
}

}  // namespace
