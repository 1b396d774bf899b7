// The home screen as the game opens on it (needs a display; Xvfb in ./test.sh), with the
// player's highest level 1 and 7, in a 16:9, a 4:3 and a 21:9 window: the level titles white on
// the unlocked icons and grey on the locked ones, where the row's snap puts them, and nothing of
// the icons that the snap leaves outside the view.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

bool White(Rgb p_c) {
    return p_c.r > 225 && p_c.g > 225 && p_c.b > 225;
}
// The locked titles' grey, away from the backdrop's browns.
bool Grey(Rgb p_c) {
    return p_c.r > 105 && p_c.r < 150 && std::abs(p_c.r - p_c.g) < 8 && std::abs(p_c.g - p_c.b) < 8;
}

struct Shot {
    SDL_Surface* image = nullptr;
    ~Shot() {
        if (image)
            SDL_FreeSurface(image);
    }
    // Pixels p_match accepts in a box of the screenshot (top-left origin, pixels).
    int Count(float p_left, float p_top, float p_right, float p_bottom,
              const std::function<bool(Rgb)>& p_match) const {
        int count = 0;
        for (int y = std::max(0, int(p_top)); y < std::min(image->h, int(p_bottom)); ++y) {
            const auto* row = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch;
            for (int x = std::max(0, int(p_left)); x < std::min(image->w, int(p_right)); ++x) {
                const std::uint8_t* p = row + x * 4;
                if (p_match({p[0], p[1], p[2]}))
                    ++count;
            }
        }
        return count;
    }
};

// Where the home screen puts an icon's title: the row is drawn at 0.9, 120 canvas units below
// the middle, its view 2050 units wide; icon k's centre lies 150 + 250 (k - 1) + the row's x
// from the view's left edge, its title 96 units below the row's middle.
struct Layout {
    int width, height;
    float Scale() const { return std::min(width / 1920.0f, height / 1080.0f); }
    // The title box of icon p_id, top-left origin, pixels.
    void TitleBox(int p_id, float p_rowX, float& p_left, float& p_top, float& p_right,
                  float& p_bottom) const {
        const float s = Scale();
        const float canvasWidth = width / s;
        const float viewLeft = canvasWidth / 2.0f - 0.9f * 2050.0f / 2.0f;
        const float x = viewLeft + 0.9f * (150.0f + 250.0f * float(p_id - 1) + p_rowX);
        const float y = (height / s) / 2.0f - 120.0f - 0.9f * 96.0f;  // from the bottom
        const float halfW = 0.9f * 100.0f, halfH = 0.9f * 28.0f;
        p_left = (x - halfW) * s;
        p_right = (x + halfW) * s;
        p_top = height - (y + halfH) * s;
        p_bottom = height - (y - halfH) * s;
    }
};

class HomeScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        if (!CanOpenGlWindow())
            GTEST_SKIP() << "no window can be opened here (no display)";
    }
    // A screenshot of the home screen a player whose highest level is p_currentLevel sees.
    std::filesystem::path Shoot(int p_currentLevel, const Layout& p_window) {
        const std::string name = "home-level" + std::to_string(p_currentLevel) + "-" +
                                 std::to_string(p_window.width) + "x" +
                                 std::to_string(p_window.height);
        const std::filesystem::path shot = folder.Path() / (name + ".png");
        const std::filesystem::path data = folder.Path() / "data";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        WriteFile(data / "Level", "{\"CurrentLevel\":" + std::to_string(p_currentLevel) +
                                      ",\"TowerUpgrades\":[],\"BlockerUpgrades\":[],"
                                      "\"ChestTimestamps\":[]}");
        const GameRun run =
            RunGame("--fixed-step --frames 90 --screenshot " + Quoted(shot.string()) +
                    " --data-dir " + Quoted(data.string()) + " --window " +
                    std::to_string(p_window.width) + "x" + std::to_string(p_window.height));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Screenshot written to"), std::string::npos) << run.output;
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return shot;
    }

    testing_support::TempFolder folder;
};

TEST_F(HomeScreenshotTest, UnlockedTitlesAreWhiteLockedOnesGreyWhereTheSnapPutsThem) {
    struct Case {
        int currentLevel;
        float rowX;
        int firstShown, lastShown;  // the icons wholly inside the view
    };
    const Layout windows[] = {{1280, 720}, {1024, 768}, {2560, 1080}};
    for (const Layout& window : windows) {
        for (const Case c : {Case{1, 0.0f, 1, 8}, Case{7, -500.0f, 3, 10}}) {
            SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height) +
                         ", CurrentLevel " + std::to_string(c.currentLevel));
            Shot shot;
            SDL_Surface* loaded = IMG_Load(Shoot(c.currentLevel, window).string().c_str());
            ASSERT_NE(loaded, nullptr);
            shot.image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            ASSERT_EQ(shot.image->w, window.width);
            // A title's glyphs cover about a tenth of its box.
            const float s = window.Scale();
            const int glyphs = int(0.03f * (0.9f * 200.0f * s) * (0.9f * 56.0f * s));
            for (int id = 1; id <= 11; ++id) {
                float l, t, r, b;
                window.TitleBox(id, c.rowX, l, t, r, b);
                if (r < 0.0f || l > float(window.width))
                    continue;  // off the screen
                const int white = shot.Count(l, t, r, b, White);
                const int grey = shot.Count(l, t, r, b, Grey);
                if (id < c.firstShown || id > c.lastShown) {
                    // The neighbours of the shown ones are cut at the view's edge.
                    if (id < c.firstShown - 1 || id > c.lastShown + 1) {
                        EXPECT_EQ(white + grey, 0) << "icon " << id << " is outside the view";
                    }
                } else if (id <= c.currentLevel) {
                    EXPECT_GT(white, glyphs) << "icon " << id;
                    EXPECT_LT(grey, white / 2) << "icon " << id << ": white, not grey";
                } else {
                    EXPECT_GT(grey, glyphs) << "icon " << id;
                    EXPECT_LT(white, grey / 4) << "icon " << id << ": grey, not white";
                }
            }
        }
    }
}

}  // namespace
