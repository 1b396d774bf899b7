// The win popup as it is drawn at the three shapes of screen the game must hold (needs a
// display; Xvfb in ./test.sh): level 1, its goal lowered to three loads, won by the carrier's
// three trips, a moment after the win.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/QuickLevel.h"
#include "support/TempFolder.h"

namespace {

using testing_support::GameRun;
using testing_support::Quoted;
using testing_support::RunGame;
using testing_support::WriteFile;

bool CanOpenGlWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_Window* window =
        SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    SDL_DestroyWindow(window);
    return true;
}

// Share of the pixels in a box (fractions of the picture) that p_match accepts; -1 without one.
template <class F>
double Share(const std::filesystem::path& p_png, double p_left, double p_top, double p_right,
             double p_bottom, F&& p_match) {
    SDL_Surface* loaded = IMG_Load(p_png.string().c_str());
    if (!loaded)
        return -1.0;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const int x0 = static_cast<int>(p_left * image->w), x1 = static_cast<int>(p_right * image->w);
    const int y0 = static_cast<int>(p_top * image->h), y1 = static_cast<int>(p_bottom * image->h);
    int hits = 0;
    for (int y = y0; y < y1; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = row + x * 4;
            if (p_match(p[0], p[1], p[2]))
                ++hits;
        }
    }
    SDL_FreeSurface(image);
    return static_cast<double>(hits) / std::max(1, (x1 - x0) * (y1 - y0));
}

bool White(int r, int g, int b) {
    return r > 220 && g > 220 && b > 220;
}
bool Gold(int r, int g, int b) {
    return r > 220 && g > 140 && b < 90;
}
bool ButtonGreen(int r, int g, int b) {
    return g > 60 && g > r + 8 && g > b + 25;
}

class WinPopupScreenshotTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!CanOpenGlWindow())
            GTEST_SKIP() << "no window can be opened here (no display)";
    }
    testing_support::TempFolder folder;
};

TEST_P(WinPopupScreenshotTest, TheWinPopupHoldsItsTitleStarsAndButtonInTheMiddle) {
    const std::string size = GetParam();
    const std::filesystem::path shot = folder.Path() / ("win-popup-" + size + ".png");
    WriteFile(folder.Path() / "trips.txt", "0.5 tap 5 6\n8.5 tap 5 6\n16.5 tap 5 6\n");
    // The third load lands at about 18.7 s; the popup has stood still well before 1170 frames.
    const GameRun run =
        RunGame("--fixed-step --window " + size + " --level 1 --frames 1170 --assets " +
                Quoted(testing_support::AssetsWithGasGoal(folder.Path(), 1, 30).string()) +
                " --input " + Quoted((folder.Path() / "trips.txt").string()) + " --screenshot " +
                Quoted(shot.string()) + " --data-dir " + Quoted((folder.Path() / "data").string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("Level 1 won"), std::string::npos) << run.output;
    if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    // The title's white letters across the upper middle, the stars' gold below them and the
    // green button in the lower middle: the panel is centred and scaled whatever the shape.
    EXPECT_GT(Share(shot, 0.3, 0.2, 0.7, 0.36, White), 0.08);
    EXPECT_GT(Share(shot, 0.35, 0.33, 0.65, 0.52, Gold), 0.08);
    EXPECT_GT(Share(shot, 0.42, 0.66, 0.58, 0.70, ButtonGreen), 0.3);
    // Nothing of the popup in the side bands.
    EXPECT_EQ(Share(shot, 0.0, 0.3, 0.1, 0.7, Gold), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WinPopupScreenshotTest,
                         testing::Values("1280x720", "1024x768", "2560x1080"),
                         [](const testing::TestParamInfo<const char*>& p_info) {
                             return "At" + std::string(p_info.param);
                         });

}  // namespace
