// The in-level screen's Draw: it switches the screen on and binds its counters afresh.
#include "ui/GameScreen.h"

#include <gtest/gtest.h>

#include "level/PlayedLevel.h"
#include "platform/ui/Label.h"
#include "ui/CurrencyElement.h"
#include "ui/LevelResources.h"

namespace game {
namespace {

TEST(GameScreenTest, DrawShowsTheScreenAndRebindsItsCounters) {
    playtest::PlayedLevel game;
    GameScreen& screen = *game.Scene().LevelScreen;
    LevelResources& resources = *screen.LevelResources;
    // The balance is set before the labels are overwritten, so a refresh caused by that change
    // cannot remove "stale". After that, Draw alone can bring the right text back.
    game.Models().Currencies.SetAmount(Currency::SUPPLY, 25);
    screen.GetSceneObject().SetActive(false);
    resources.Gas->AmountText->text = "stale";
    resources.Supply->AmountText->text = "stale";

    screen.Draw();
    EXPECT_TRUE(screen.GetSceneObject().IsActiveSelf());
    // Gas reads as amount and goal, with the goal taken from level 1's row in the sheet. Supply
    // reads as a bare amount.
    EXPECT_EQ(resources.Gas->AmountText->text,
              "0 / " + std::to_string(game.Definitions().Level.GetInt(1, "Level Win Condition")));
    EXPECT_EQ(resources.Supply->AmountText->text, "25");
}

}  // namespace
}  // namespace game
