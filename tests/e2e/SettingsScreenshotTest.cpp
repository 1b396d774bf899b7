// The settings popup over the home screen, opened and changed by presses as a player would, in a
// 16:9, a 4:3 and a 21:9 window (kept in ZD_SCREENSHOT_DIR when it is set, to be looked at).
#include <SDL.h>

#include <gtest/gtest.h>

#include "support/PlayFixture.h"

namespace {

using testing_support::json;
using testing_support::Quoted;
using testing_support::RunGame;
using testing_support::WriteFile;

// Opens the settings popup with a script, turns music and sound down, and takes a screenshot at
// each of three window sizes, checking the report every time. CanOpenGlWindow first tries a small
// hidden OpenGL window, so that the test is skipped on a machine without a display. The script is
// written once and shared by the three runs.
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

class SettingsScreenshotTest : public testing_support::PlayFixture {};

TEST_F(SettingsScreenshotTest, ThePopupOverTheHomeScreenAtThreeShapes) {
    if (!CanOpenGlWindow())
        GTEST_SKIP() << "no window can be opened here (no display)";
    WriteFile(input, "0.5 press HomeScreen/Settings\n2 press MusicDown\n2.3 press SoundDown\n");
    for (const char* size : {"1280x720", "1024x768", "2560x1080"}) {
        // The presses change saved settings, so each size starts without the player files of the
        // one before and shows the same volumes.
        std::filesystem::remove_all(data);
        const std::filesystem::path shot =
            folder.Path() / ("settings-" + std::string(size) + ".png");
        const auto run =
            RunGame("--fixed-step --frames 200 --window " + std::string(size) + " --screenshot " +
                    Quoted(shot.string()) + " --input " + Quoted(input.string()) + " --report " +
                    Quoted(report.string()) + " --data-dir " + Quoted(data.string()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // From here to the end of the pass, report is the parsed JSON and hides the fixture's path
        // of that name, which the command above still needed.
        const json report = ReadReport();
        EXPECT_TRUE(report["inputWarnings"].empty()) << size << report["inputWarnings"];
        // The exact list, so no other screen may be open.
        EXPECT_EQ(report["screens"], json::array({"HomeScreen", "SettingsPopup"})) << size;
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
