// The inventory with a card that can be upgraded beside locked ones, and the upgrade screen, as
// they are drawn at the three shapes of screen the game must hold (needs a display; Xvfb in
// ./test.sh). The player holds 40 copies of card 1 and 1 of card 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GameShotTest.h"
#include "support/Screenshots.h"

namespace {

using testing_support::CountPixels;
using testing_support::Quoted;
using testing_support::Rgb;
using testing_support::RunGame;
using testing_support::WriteFile;

constexpr const char* kToInventory = "0.5 press HomeScreen/InventoryButton\n";
constexpr const char* kToUpgrade =
    "0.5 press HomeScreen/InventoryButton\n"
    "2 press InventoryScreen/Card1/Button\n";

bool AmountGreen(Rgb p) {
    return p.g > 200 && p.r < 90 && p.b < 90;
}
bool White(Rgb p) {
    return p.r > 220 && p.g > 220 && p.b > 220;
}
bool ButtonGreen(Rgb p) {
    return p.g > 60 && p.g > p.r + 8 && p.g > p.b + 25;
}

class InventoryScreenshotTest : public testing_support::GameShotTest,
                                public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GameShotTest::SetUp();
        const std::string size = GetParam();
        width = std::stoi(size.substr(0, size.find('x')));
        height = std::stoi(size.substr(size.find('x') + 1));
        // The canvas keeps 1920x1080 in view: the narrower shape grows it taller, the wider
        // one wider.
        scale = std::min(width / 1920.0f, height / 1080.0f);
    }

    // A shot after p_seconds of the game driven by p_input, on player data holding the cards.
    std::filesystem::path Shot(const std::string& p_name, const std::string& p_input,
                               float p_seconds) {
        const std::filesystem::path data = folder.Path() / "data";
        const std::filesystem::path shot = folder.Path() / (p_name + "-" + GetParam() + ".png");
        const std::filesystem::path input = folder.Path() / (p_name + ".txt");
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        WriteFile(data / "Cards", R"({"Cards":[{"Id":1,"Amount":40},{"Id":2,"Amount":1},)"
                                  R"({"Id":3,"Amount":0},{"Id":4,"Amount":0},{"Id":5,"Amount":0},)"
                                  R"({"Id":6,"Amount":0},{"Id":7,"Amount":0}]})");
        WriteFile(input, p_input);
        const auto run = RunGame("--fixed-step --window " + std::string(GetParam()) +
                                 " --screenshot " + Quoted(shot.string()) + " --frames " +
                                 std::to_string(static_cast<int>(p_seconds * 60.0f)) + " --input " +
                                 Quoted(input.string()) + " --data-dir " + Quoted(data.string()));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return shot;
    }
    // Share of the pixels that p_match accepts in a box of canvas units around the screen's
    // centre (x right, y up).
    double Share(const std::filesystem::path& p_shot, float p_left, float p_bottom, float p_right,
                 float p_top, const testing_support::Match& p_match) const {
        const int x0 = static_cast<int>(width / 2.0f + p_left * scale);
        const int x1 = static_cast<int>(width / 2.0f + p_right * scale);
        const int y0 = static_cast<int>(height / 2.0f - p_top * scale);
        const int y1 = static_cast<int>(height / 2.0f - p_bottom * scale);
        const int hits = CountPixels(p_shot, x0, y0, x1, y1, p_match);
        return static_cast<double>(hits) / std::max(1, (x1 - x0) * (y1 - y0));
    }

    int width = 0;
    int height = 0;
    float scale = 1.0f;
};

TEST_P(InventoryScreenshotTest, TheUpgradableCardsCountIsGreenTheLockedOnesWhite) {
    const auto shot = Shot("inventory", kToInventory, 3.0f);
    // The copies of the top row's first two cards, just under the middle of the screen.
    EXPECT_GT(Share(shot, -540, -25, -350, 25, AmountGreen), 0.02) << "card 1: 40/3 in green";
    EXPECT_EQ(Share(shot, -245, -25, -55, 25, AmountGreen), 0.0) << "card 2: 1/2 in white";
    EXPECT_GT(Share(shot, -245, -25, -55, 25, White), 0.02) << "card 2: 1/2 in white";
}

TEST_P(InventoryScreenshotTest, TheUpgradeScreenShowsBothCardsAndItsConfirmButton) {
    const auto shot = Shot("upgrade", kToUpgrade, 4.0f);
    EXPECT_GT(Share(shot, -150, -380, 150, -320, ButtonGreen), 0.3) << "Confirm";
    // Both card names, white, at the top of the cards.
    EXPECT_GT(Share(shot, -360, 180, -140, 220, White), 0.02) << "before";
    EXPECT_GT(Share(shot, 140, 180, 360, 220, White), 0.02) << "after";
}

INSTANTIATE_TEST_SUITE_P(Shapes, InventoryScreenshotTest,
                         testing::Values("1280x720", "1024x768", "2560x1080"),
                         [](const testing::TestParamInfo<const char*>& p_info) {
                             return "At" + std::string(p_info.param);
                         });

}  // namespace
