// A tower's range on the ground, in the booted game: around the slot while a card of the tower
// menu is pointed at, around a built tower while its removal is asked about.
#include "ui/RangeMarker.h"

#include <gtest/gtest.h>

#include "level/PlayedLevel.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/RemoveBlockerTowerConfirmPopup.h"
#include "ui/TowerCard.h"
#include "ui/TowerMenu.h"
#include "ui/TutorialPopup.h"
#include "units/Tower.h"
#include "units/UpgradeTables.h"

namespace game {
namespace {

// The constructor boots a played level for each test, so a marker left shown by one test cannot
// reach the next.
class RangeMarkerTest : public ::testing::Test {
protected:
    RangeMarkerTest() {
        // The first level opens on its tutorial; out of the way.
        if (auto* tutorial = game.Scene().GetSceneObject().GetComponentInChildren<TutorialPopup>();
            tutorial && tutorial->IsOpened())
            game.TapButton(*tutorial, *tutorial->CloseButton);
        // Gives the tutorial's closing time to end before a test taps the field.
        game.Frames(60);
        // May come back null, so each test asserts it before use.
        marker = game.Scene().GetSceneObject().GetComponentInChildren<RangeMarker>();
    }
    // The expected radius comes from the tower definitions at upgrade 0, so a change of the sheet
    // needs no change here.
    float SheetRadius(int p_towerId) {
        return AtUpgrade(TowerUpgradeTables::GetDefRadius(game.Definitions().Tower, p_towerId), 0);
    }
    platform::SpriteRenderer& Square() {
        return *game.Level()
                    .GetSceneObject()
                    .Find("RangeMarker")
                    ->GetComponent<platform::SpriteRenderer>();
    }

    playtest::PlayedLevel game;
    RangeMarker* marker = nullptr;
};

TEST_F(RangeMarkerTest, TheCardUnderThePointerShowsItsRangeAroundTheSlot) {
    ASSERT_NE(marker, nullptr);
    TowerMenu& menu = *game.Scene().TowerMenu;
    game.TapCell(2, 4);
    ASSERT_TRUE(game.FramesUntil([&] { return menu.IsInteractable(); }));
    EXPECT_FALSE(marker->IsShown()) << "no card pointed at yet";
    // The pointer goes straight from one card to the next, so the second pass also checks that the
    // marker swaps radius without being hidden first.
    for (int id : {3, 1}) {
        SCOPED_TRACE(id);
        game.engine->GetInput().PointerMove(playtest::PlayedLevel::CentreOf(*menu.CardOf(id)));
        game.Frames(1);
        ASSERT_TRUE(marker->IsShown());
        EXPECT_EQ(marker->Cell(), &game.CellAt(2, 4));
        EXPECT_FLOAT_EQ(marker->Radius(), SheetRadius(id));
        // The square covers whole tiles: the radius rounded down on both sides of the slot's own
        // tile. A radius of 2.5 gives 2 * 2 + 1 = 5 tiles.
        const float side = 2.0f * std::floor(SheetRadius(id)) + 1.0f;
        EXPECT_FLOAT_EQ(Square().size.x, side * game.Level().TileSize.x);
    }
    game.engine->GetInput().PointerMove({5.0f, 5.0f});
    game.Frames(1);
    EXPECT_FALSE(marker->IsShown()) << "off the cards";
    game.Scene().CloseTowerMenu();
    game.Frames(1);
    EXPECT_FALSE(marker->IsShown());
}

TEST_F(RangeMarkerTest, ATowerAskedAboutForRemovalShowsItsOwnRange) {
    ASSERT_NE(marker, nullptr);
    // Spawned straight into the level, without the tower menu, so only the popup can bring up the
    // marker.
    Tower* tower = game.Level().SpawnTower(game.CellAt(8, 4), 2);
    ASSERT_NE(tower, nullptr);
    auto& popup = *game.Scene().RemoveBlockerTowerConfirmPopup;
    game.Scene().ShowRemoveBlockerTowerConfirmPopup(nullptr, tower->TowerData);
    game.Frames(1);
    ASSERT_TRUE(marker->IsShown());
    EXPECT_EQ(marker->Cell(), &game.CellAt(8, 4));
    // Compared with the tower itself, not with the sheet as in the test above.
    EXPECT_FLOAT_EQ(marker->Radius(), tower->Radius());
    game.TapButton(popup, *popup.CancelButton);
    game.Frames(1);
    EXPECT_FALSE(marker->IsShown());
}

}  // namespace
}  // namespace game
