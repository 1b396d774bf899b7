// The level's interface as it is drawn (needs a display; Xvfb in ./test.sh): the first and the
// largest level under the in-level screen, and the tower menu opened by a tap on a tower slot.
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

// Counts the pixels of a screenshot's region that p_match accepts; -1 without a picture.
int CountPixels(const std::filesystem::path& p_png, int p_left, int p_top, int p_right,
                int p_bottom, const std::function<bool(Rgb)>& p_match) {
    SDL_Surface* loaded = IMG_Load(p_png.string().c_str());
    if (!loaded)
        return -1;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int count = 0;
    for (int y = std::max(0, p_top); y < std::min(image->h, p_bottom); ++y) {
        const auto* row = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = std::max(0, p_left); x < std::min(image->w, p_right); ++x) {
            const std::uint8_t* p = row + x * 4;
            if (p_match({p[0], p[1], p[2]}))
                ++count;
        }
    }
    SDL_FreeSurface(image);
    return count;
}

bool Bright(Rgb p_c) {
    return p_c.r > 200 && p_c.g > 200 && p_c.b > 200;
}
bool HealthGreen(Rgb p_c) {
    return p_c.g > 170 && p_c.r < 130 && p_c.b < 120;
}
bool PriceRed(Rgb p_c) {
    return p_c.r > 200 && p_c.g < 60 && p_c.b < 60;
}

class InterfaceScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        if (!CanOpenGlWindow())
            GTEST_SKIP() << "no window can be opened here (no display)";
    }
    // A screenshot p_name.png of level p_level after p_frames frames, with the input given
    // (kept in ZD_SCREENSHOT_DIR when it is set, to be looked at).
    std::filesystem::path Shoot(const std::string& p_name, int p_level, int p_frames,
                                const std::string& p_input = "") {
        const std::filesystem::path shot = folder.Path() / (p_name + ".png");
        std::string arguments = "--level " + std::to_string(p_level) + " --screenshot " +
                                Quoted(shot.string()) + " --frames " + std::to_string(p_frames) +
                                " --data-dir " + Quoted((folder.Path() / "data").string());
        if (!p_input.empty()) {
            WriteFile(folder.Path() / "input.txt", p_input);
            arguments += " --input " + Quoted((folder.Path() / "input.txt").string());
        }
        std::filesystem::remove_all(folder.Path() / "data");
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Screenshot written to"), std::string::npos) << run.output;
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return shot;
    }

    testing_support::TempFolder folder;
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
