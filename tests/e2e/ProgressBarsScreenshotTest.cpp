// The bars over the level as they are drawn (needs a display; Xvfb in ./test.sh), on level 3
// played through its interface: a tower built, a second one being built, a load of supplies
// taken. Each colour is counted against a shot of the level just started, so the level's own
// art does not count.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "support/Files.h"
#include "support/GameRun.h"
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

struct Rgb {
    int r, g, b;
};
using Match = std::function<bool(Rgb)>;

// Pixels that p_match accepts between the counters and the character panels, where only the
// world and its bars are drawn; -1 without a picture.
int CountInWorld(const std::filesystem::path& p_png, const Match& p_match) {
    SDL_Surface* loaded = IMG_Load(p_png.string().c_str());
    if (!loaded)
        return -1;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int count = 0;
    const int top = image->h * 110 / 720;
    const int bottom = image->h * 580 / 720;
    for (int y = top; y < bottom; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; ++x) {
            const std::uint8_t* p = row + x * 4;
            if (p_match({p[0], p[1], p[2]}))
                ++count;
        }
    }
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

class ProgressBarsScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        if (!CanOpenGlWindow())
            GTEST_SKIP() << "no window can be opened here (no display)";
    }
    // A screenshot p_name.png of level 3 after p_frames frames of 1/60 s with the input given
    // (kept in ZD_SCREENSHOT_DIR when it is set, to be looked at).
    std::filesystem::path Shoot(const std::string& p_name, int p_frames,
                                const std::string& p_input) {
        const std::filesystem::path shot = folder.Path() / (p_name + ".png");
        const std::filesystem::path input = folder.Path() / (p_name + ".txt");
        WriteFile(input, p_input);
        std::filesystem::remove_all(folder.Path() / "data");
        const GameRun run = RunGame("--level 3 --fixed-step --screenshot " + Quoted(shot.string()) +
                                    " --frames " + std::to_string(p_frames) + " --data-dir " +
                                    Quoted((folder.Path() / "data").string()) + " --input " +
                                    Quoted(input.string()));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Screenshot written to"), std::string::npos) << run.output;
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return shot;
    }

    testing_support::TempFolder folder;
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
