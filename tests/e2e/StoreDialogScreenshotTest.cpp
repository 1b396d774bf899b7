// The desktop store's confirmation dialog over the shop, opened by a press on the second pack's
// Buy, in a 16:9, a 4:3 and a 21:9 window (kept in ZD_SCREENSHOT_DIR when it is set, to be
// looked at): its panel in the middle, the pack's picture, its green Buy and red Cancel.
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

bool Green(testing_support::Rgb p) {
    return p.g > 60 && p.g > p.r + 8 && p.g > p.b + 25;
}
bool Red(testing_support::Rgb p) {
    return p.r > 120 && p.r > p.g + 50 && p.r > p.b + 50;
}

class StoreDialogScreenshotTest : public testing_support::PlayFixture {};

TEST_F(StoreDialogScreenshotTest, TheDialogOverTheShopAtThreeShapes) {
    if (!testing_support::CanOpenGlWindow())
        GTEST_SKIP() << "no window can be opened here (no display)";
    WriteFile(input, "0.5 press HomeScreen/ShopButton\n1.5 press ShopScreen/Pack2/Buy\n");
    for (const char* size : {"1280x720", "1024x768", "2560x1080"}) {
        SCOPED_TRACE(size);
        std::filesystem::remove_all(data);
        const std::filesystem::path shot =
            folder.Path() / ("store-dialog-" + std::string(size) + ".png");
        const auto run = RunGame(
            "--fixed-step --frames 200 --window " + std::string(size) + " --screenshot " +
                Quoted(shot.string()) + " --input " + Quoted(input.string()) + " --report " +
                Quoted(report.string()) + " --data-dir " + Quoted(data.string()),
            "env LC_ALL=en_US.UTF-8");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const json report = ReadReport();
        EXPECT_TRUE(report["inputWarnings"].empty()) << report["inputWarnings"];
        EXPECT_EQ(report["screens"], json::array({"ShopScreen", "StoreDialog"}));
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);

        SDL_Surface* image = testing_support::LoadRgba(shot);
        ASSERT_NE(image, nullptr);
        const int w = image->w, h = image->h;
        // Buy left of the middle, Cancel right of it, both in the lower half of the dialog.
        const int buy =
            testing_support::CountPixels(image, w / 2 - w / 5, h / 2, w / 2, h * 9 / 10, Green);
        const int cancel =
            testing_support::CountPixels(image, w / 2, h / 2, w / 2 + w / 5, h * 9 / 10, Red);
        EXPECT_GT(buy, w * h / 400);
        EXPECT_GT(cancel, w * h / 400);
        SDL_FreeSurface(image);
    }
}

}  // namespace
