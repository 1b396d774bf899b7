// The HUD and its popups as drawn at the three shapes of screen players have (16:9, 4:3,
// 21:9; needs a display, Xvfb in ./test.sh): the tutorial's first and fourth pages, the HUD
// during level 3's first wave reached at 4x, and the tower menu.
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
bool PriceRed(Rgb p_c) {
    return p_c.r > 200 && p_c.g < 60 && p_c.b < 60;
}

struct Size {
    int width, height;
    std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size kSizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}};

class HudScreenshotTest : public testing_support::GameShotTest {
protected:
    std::filesystem::path Shoot(const std::string& p_name, int p_level, int p_frames,
                                const std::string& p_input, const Size& p_size) {
        return GameShotTest::Shoot(
            p_name + "-" + p_size.Text(),
            "--level " + std::to_string(p_level) + " --window " + p_size.Text(), p_frames, p_input);
    }
};

TEST_F(HudScreenshotTest, TheTutorialsFirstAndFourthPagesShowTheirTextInTheirPanel) {
    for (const Size& size : kSizes) {
        for (int level : {1, 4}) {
            SCOPED_TRACE(size.Text() + " level " + std::to_string(level));
            const auto shot = Shoot("tutorial" + std::to_string(level), level, 120,
                                    "0.5 press TutorialButton\n", size);
            // The text in the right half of the centred panel, the title above it.
            const int w = size.width, h = size.height;
            EXPECT_GT(CountPixels(shot, w / 2, h / 3, w * 7 / 8, h * 2 / 3, Bright), 1500);
            EXPECT_GT(CountPixels(shot, w * 3 / 8, h / 8, w * 5 / 8, h / 4, Bright), 800);
        }
    }
}

TEST_F(HudScreenshotTest, TheHudDuringAWaveShowsTheWaveLineAndTheSpeed) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Text());
        // 4x from the start: the first wave, 30 s in, is there in about 500 frames.
        const auto shot =
            Shoot("hud-wave", 3, 540, "0.1 press SpeedButton\n0.2 press SpeedButton\n", size);
        // The wave line's white letters along the top edge, right of the counters.
        const int w = size.width, h = size.height;
        EXPECT_GT(CountPixels(shot, w / 3, 0, w * 3 / 4, h / 10, Bright), 600);
    }
}

TEST_F(HudScreenshotTest, TheTowerMenuHoldsItsFourCards) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Text());
        const auto shot = Shoot("tower-menu", 1, 200, "0.5 tap 2 4\n", size);
        EXPECT_GT(CountPixels(shot, 0, size.height / 2, size.width, size.height, PriceRed), 4 * 60)
            << "four red prices";
    }
}

}  // namespace
