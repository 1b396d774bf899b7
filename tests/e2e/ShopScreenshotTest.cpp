// The shop's two tabs and the chest popup with two, three and four cards as they are drawn at
// the three shapes of screen the game must hold (needs a display; Xvfb in ./test.sh).
#include <gtest/gtest.h>

#include <string>

#include "support/GameShotTest.h"
#include "support/Screenshots.h"

namespace {

using testing_support::CountPixels;
using testing_support::Rgb;

constexpr const char* kToShop = "1 press HomeScreen/ShopButton\n";
constexpr const char* kToChests =
    "1 press HomeScreen/ShopButton\n"
    "2.5 press ShopScreen/ChestsTab\n";

bool ButtonGreen(Rgb p) {
    return p.g > 60 && p.g > p.r + 8 && p.g > p.b + 25;
}

class ShopScreenshotTest : public testing_support::GameShotTest,
                           public testing::WithParamInterface<const char*> {
protected:
    // A shot after p_seconds of the game driven by p_input, and the share of button green in
    // its lower third.
    double Green(const std::string& p_name, const std::string& p_input, float p_seconds) {
        const std::string size = GetParam();
        const auto shot = Shoot(p_name + "-" + size, "--fixed-step --window " + size,
                                static_cast<int>(p_seconds * 60.0f), p_input);
        const int width = std::stoi(size.substr(0, size.find('x')));
        const int height = std::stoi(size.substr(size.find('x') + 1));
        const int green = CountPixels(shot, 0, height * 2 / 3, width, height, ButtonGreen);
        return static_cast<double>(green) / (width * (height / 3));
    }
};

TEST_P(ShopScreenshotTest, TheShopsTabsShowTheirTilesWithBuyButtons) {
    EXPECT_GT(Green("shop-packs", kToShop, 2.5f), 0.02) << "three green buy buttons";
    // Chest 1 opened and put away: its tile counts its cooldown down.
    EXPECT_GT(Green("shop-chests",
                    std::string(kToChests) +
                        "3.5 press ShopScreen/Chest1/Buy\n5.5 press ChestPopup/Close\n",
                    7.5f),
              0.02)
        << "four green buy buttons";
}

TEST_P(ShopScreenshotTest, TheChestPopupShowsTwoThreeOrFourCards) {
    const std::string chests = kToChests;
    // Chest 1 gives two cards, chest 4 four, the ad chest three once its 5 s video has run.
    EXPECT_GT(Green("chest-two", chests + "3.5 press ShopScreen/Chest1/Buy\n", 5.5f), 0.005);
    EXPECT_GT(Green("chest-four", chests + "3.5 press ShopScreen/Chest4/Buy\n", 5.5f), 0.005);
    EXPECT_GT(Green("chest-three", chests + "3.5 press ShopScreen/Chest2/Buy\n", 11.0f), 0.005);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShopScreenshotTest,
                         testing::Values("1280x720", "1024x768", "2560x1080"),
                         [](const testing::TestParamInfo<const char*>& p_info) {
                             return "At" + std::string(p_info.param);
                         });

}  // namespace
