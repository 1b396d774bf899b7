// The desktop's ad, opened by a press on the Airdrop's Buy in the shop and caught half-way, in a
// 16:9, a 4:3 and a 21:9 window (kept in ZD_SCREENSHOT_DIR when it is set, to be looked at): it
// covers the whole window, its bar filled about half, its Close in the top right corner.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/PlayFixture.h"
#include "support/Screenshots.h"

namespace {

using testing_support::json;
using testing_support::Quoted;
using testing_support::RunGame;
using testing_support::WriteFile;

bool BarGreen(testing_support::Rgb p) {
    return p.g > 150 && p.g > p.r + 60 && p.g > p.b + 60;
}
bool Backdrop(testing_support::Rgb p) {
    return p.r < 30 && p.g < 30 && p.b < 40;
}

class AdScreenshotTest : public testing_support::PlayFixture {};

TEST_F(AdScreenshotTest, TheAdHalfWayAtThreeShapes) {
    if (!testing_support::CanOpenGlWindow())
        GTEST_SKIP() << "no window can be opened here (no display)";
    // The ad starts at 3.5 s and runs 5 s: the picture is taken at 6 s.
    WriteFile(input,
              "1 press HomeScreen/ShopButton\n2.5 press ShopScreen/ChestsTab\n"
              "3.5 press ShopScreen/Chest2/Buy\n");
    for (const char* size : {"1280x720", "1024x768", "2560x1080"}) {
        SCOPED_TRACE(size);
        std::filesystem::remove_all(data);
        const std::filesystem::path shot = folder.Path() / ("ad-" + std::string(size) + ".png");
        const auto run =
            RunGame("--fixed-step --frames 360 --window " + std::string(size) + " --screenshot " +
                    Quoted(shot.string()) + " --input " + Quoted(input.string()) + " --report " +
                    Quoted(report.string()) + " --data-dir " + Quoted(data.string()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const json report = ReadReport();
        EXPECT_TRUE(report["inputWarnings"].empty()) << report["inputWarnings"];
        EXPECT_EQ(report["screens"].back(), "AdScreen") << report["screens"];
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);

        SDL_Surface* image = testing_support::LoadRgba(shot);
        ASSERT_NE(image, nullptr);
        const int w = image->w, h = image->h;
        // The backdrop fills the window's edges: nothing of the shop shows through.
        const int edges =
            testing_support::CountPixels(image, 0, h / 4, w / 20, h * 3 / 4, Backdrop) +
            testing_support::CountPixels(image, w * 19 / 20, h / 4, w, h * 3 / 4, Backdrop);
        EXPECT_GT(edges, (w / 20) * (h / 2) * 2 * 9 / 10);
        // The bar's green runs from its left end to about the middle, not beyond.
        const int left = testing_support::CountPixels(image, 0, h / 2, w / 2, h, BarGreen);
        const int right =
            testing_support::CountPixels(image, w / 2 + w / 20, h / 2, w, h, BarGreen);
        EXPECT_GT(left, w * h / 1000);
        EXPECT_LT(right, left / 10);
        SDL_FreeSurface(image);
    }
}

}  // namespace
