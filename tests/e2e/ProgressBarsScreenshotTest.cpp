// The bars over the level as they are drawn (needs a display; Xvfb in ./test.sh), on level 3
// played through its interface: a tower built, a second one being built, a load of supplies
// taken. Each colour is counted against a shot of the level just started, so the level's own
// art does not count.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameShotTest.h"

namespace {

using testing_support::CountPixels;
using testing_support::Match;
using testing_support::Rgb;

// Pixels that p_match accepts between the counters and the character panels, where only the
// world and its bars are drawn; -1 without a picture.
int CountInWorld(const std::filesystem::path& p_png, const Match& p_match) {
    SDL_Surface* image = testing_support::LoadRgba(p_png);
    if (!image)
        return -1;
    const int count =
        CountPixels(image, 0, image->h * 110 / 720, image->w, image->h * 580 / 720, p_match);
    SDL_FreeSurface(image);
    return count;
}

// The fills, with the lighter band along their tops.
bool CharacterGreen(Rgb p_c) {
    return p_c.g > 190 && p_c.r < 150 && p_c.b < 140 && p_c.g - p_c.r > 80;
}
bool TowerBlue(Rgb p_c) {
    return p_c.b > 200 && p_c.r < 150 && p_c.g > 130 && p_c.g < 215 && p_c.b - p_c.r > 90;
}
bool BuildGold(Rgb p_c) {
    return p_c.r > 230 && p_c.g > 190 && p_c.b < 150;
}
bool SupplyTan(Rgb p_c) {
    return p_c.r > 200 && p_c.g > 140 && p_c.g < 200 && p_c.b > 70 && p_c.b < 150 &&
           p_c.r - p_c.b > 70;
}

class ProgressBarsScreenshotTest : public testing_support::GameShotTest {
protected:
    // Level 3 after p_frames frames of 1/60 s with the input given.
    std::filesystem::path Shoot(const std::string& p_name, int p_frames,
                                const std::string& p_input) {
        return GameShotTest::Shoot(p_name, "--level 3 --fixed-step", p_frames, p_input);
    }
};

TEST_F(ProgressBarsScreenshotTest, BarsShowOverTheCharactersATowerABuildAndADrawnResource) {
    // Level 3: base (7, 4), tower slots (4, 5), (10, 5), (4, 3), (10, 3), supplies (0, 4);
    // 40 supplies pay for two machine guns.
    const std::filesystem::path start = Shoot("bars-level3-start", 90, "# nothing\n");
    const std::filesystem::path played = Shoot("bars-level3-played", 660,
                                               "0.5 tap 4 5\n"
                                               "1.0 choose-tower 1\n"
                                               "2.5 tap 0 4\n"
                                               "8.0 tap 10 5\n"
                                               "8.5 choose-tower 1\n");
    // A bar's fill is some 80 x 11 pixels at 1280 x 720.
    // The characters' bars overlap where they stand together; at least two show.
    EXPECT_GT(CountInWorld(start, CharacterGreen), 1200) << "over the base";
    EXPECT_GT(CountInWorld(played, CharacterGreen), 1200) << "over the base and the engineer";

    const int blueAtStart = CountInWorld(start, TowerBlue);
    EXPECT_GT(CountInWorld(played, TowerBlue), blueAtStart + 500) << "the built tower's bar";

    const int goldAtStart = CountInWorld(start, BuildGold);
    EXPECT_GT(CountInWorld(played, BuildGold), goldAtStart + 80) << "the build under way";

    const int tanAtStart = CountInWorld(start, SupplyTan);
    const int tanPlayed = CountInWorld(played, SupplyTan);
    EXPECT_GT(tanAtStart, 500) << "the crate's full bar";
    EXPECT_LT(tanPlayed, tanAtStart - 80) << "a load taken: a shorter bar";
    EXPECT_GT(tanPlayed, tanAtStart / 2);
}

}  // namespace
