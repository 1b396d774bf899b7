// The level's interface as it is drawn (needs a display; Xvfb in ./test.sh): the first and the
// largest level under the in-level screen, and the tower menu opened by a tap on a tower slot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameShotTest.h"

namespace {

using testing_support::CountPixels;
using testing_support::Rgb;

bool Bright(Rgb p_c) {
    return p_c.r > 200 && p_c.g > 200 && p_c.b > 200;
}
bool HealthGreen(Rgb p_c) {
    return p_c.g > 170 && p_c.r < 130 && p_c.b < 120;
}
bool PriceRed(Rgb p_c) {
    return p_c.r > 200 && p_c.g < 60 && p_c.b < 60;
}

class InterfaceScreenshotTest : public testing_support::GameShotTest {
protected:
    // Level p_level after p_frames frames, with the input given.
    std::filesystem::path Shoot(const std::string& p_name, int p_level, int p_frames,
                                const std::string& p_input = "") {
        return GameShotTest::Shoot(p_name, "--level " + std::to_string(p_level), p_frames, p_input);
    }
};

TEST_F(InterfaceScreenshotTest, TheFirstAndTheLargestLevelShowTheirCountersAndCharacterPanels) {
    for (int level : {1, 11}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::filesystem::path shot = Shoot("hud-level" + std::to_string(level), level, 90);
        // The counters' white figures in the top-left corner, within the top band.
        EXPECT_GT(CountPixels(shot, 0, 0, 480, 100, Bright), 150);
        // Three full health bars in the bottom band.
        EXPECT_GT(CountPixels(shot, 240, 560, 1040, 720, HealthGreen), 3 * 100);
        // The names on the panels.
        EXPECT_GT(CountPixels(shot, 240, 600, 1040, 660, Bright), 3 * 60);
    }
}

TEST_F(InterfaceScreenshotTest, ATapOnATowerSlotOpensTheTowerMenuOverTheLevel) {
    // Level 1's first tower slot is at column 2, row 4; the supplies are 0, so every price
    // is red.
    const std::filesystem::path shot = Shoot("tower-menu-level1", 1, 240, "0.5 tap 2 4\n");
    EXPECT_GT(CountPixels(shot, 100, 500, 1180, 600, PriceRed), 4 * 100) << "four red prices";
    // The title "Build a tower" in white across the top of the menu.
    EXPECT_GT(CountPixels(shot, 450, 100, 830, 160, Bright), 400);
    // The level behind is dimmed: no bright cell highlight is left in the corners.
    EXPECT_EQ(CountPixels(shot, 1200, 300, 1280, 500, Bright), 0);
}

}  // namespace
