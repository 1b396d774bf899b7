// A start-up that fails in the window: the reason stays on screen with a way out, and damaged
// player files are kept, never deleted, when the player starts afresh.
#include <SDL.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "support/PlayFixture.h"
#include "ui/StartupFailure.h"

namespace {

using testing_support::json;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

// The fixture plants a player file whose JSON breaks off, runs the built game over it with a
// script of presses, and judges the run by its exit code, output, report and the files left in the
// data folder. A run that ends without a fresh start must exit with 1 and leave the file's bytes
// alone; one that starts afresh must exit with 0 and move those bytes to a numbered name. The last
// test calls the set-aside function directly, so it needs no display.
constexpr const char* kDamaged = "{\"CurrentLevel\": 3,";

// SDL can start its video part and still fail to give a window with OpenGL, so one is really made.
// It is hidden, and gone again before the game runs.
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

// Compares whole entries, so "StartupFailure" is not found in a list that holds only
// "StartupFailure/Panel/Quit".
bool Has(const json& p_list, const std::string& p_name) {
    return std::find(p_list.begin(), p_list.end(), p_name) != p_list.end();
}

class StartupFailureTest : public testing_support::PlayFixture {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, so the tests need no check of
        // their own.
        if (!CanOpenGlWindow())
            GTEST_SKIP() << "no window can be opened here (no display)";
        std::filesystem::create_directories(data);
        WriteFile(data / "Level", kDamaged);
    }
    // A windowed run with the script given; p_extra adds options.
    testing_support::GameRun Run(const std::string& p_input, const std::string& p_extra) {
        WriteFile(input, p_input);
        return RunGame("--fixed-step --data-dir " + Quoted(data.string()) + " --input " +
                       Quoted(input.string()) + " --report " + Quoted(report.string()) + " " +
                       p_extra);
    }
};

TEST_F(StartupFailureTest, TheReasonStaysOnScreenWithAQuitButtonAndTheFileIsLeftAlone) {
    for (const char* size : {"1280x720", "1024x768", "2560x1080"}) {
        const std::filesystem::path shot =
            folder.Path() / ("startup-failure-" + std::string(size) + ".png");
        const auto run = Run("", "--frames 90 --window " + std::string(size) + " --screenshot " +
                                     Quoted(shot.string()));
        EXPECT_EQ(run.exitCode, 1) << "the start-up never came through\n" << run.output;
        EXPECT_NE(run.output.find("Screenshot written to"), std::string::npos) << run.output;
        const json report = ReadReport();
        EXPECT_TRUE(Has(report["screens"], "StartupFailure")) << report["screens"];
        EXPECT_TRUE(Has(report["buttons"], "StartupFailure/Panel/Quit")) << report["buttons"];
        EXPECT_TRUE(Has(report["buttons"], "StartupFailure/Panel/StartFresh"));
        // The shot lies in the test's temporary folder, so a copy goes out to be looked at.
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(ReadFile(data / "Level"), kDamaged);
    // Showing the screen must not set the file aside by itself; that waits for the press on
    // StartFresh.
    EXPECT_FALSE(std::filesystem::exists(data / "Level.damaged-1"));

    // Quit ends the run at once, the file as it was.
    const auto quit = Run("0.5 press StartupFailure/Quit\n", "");
    EXPECT_EQ(quit.exitCode, 1) << quit.output;
    EXPECT_EQ(ReadFile(data / "Level"), kDamaged);
}

TEST_F(StartupFailureTest, AFreshStartKeepsTheDamagedFileBesideItUnderAFreeName) {
    // With the first number taken, the copy has to go to damaged-2. A plain POSIX rename onto
    // damaged-1 would replace the older copy without an error.
    WriteFile(data / "Level.damaged-1", "an older copy");
    const auto run = Run("0.5 press StartupFailure/StartFresh\n", "--frames 240");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Player file Level kept as Level.damaged-2"), std::string::npos)
        << run.output;
    EXPECT_EQ(ReadFile(data / "Level.damaged-2"), kDamaged) << "the very bytes, kept";
    EXPECT_EQ(ReadFile(data / "Level.damaged-1"), "an older copy") << "never written over";
    const json report = ReadReport();
    EXPECT_FALSE(Has(report["screens"], "StartupFailure")) << report["screens"];
    EXPECT_FALSE(report["screens"].empty()) << "the game came up afresh";
}

TEST(SetDamagedFileAsideTest, AMissingFileOrAFolderThatCannotBeWrittenChangesNothing) {
    testing_support::TempFolder folder;
    const game::SetAside missing = game::SetDamagedFileAside(folder.Path(), "Level");
    EXPECT_TRUE(missing.copyName.empty());
    EXPECT_NE(missing.error.find("there is no file"), std::string::npos) << missing.error;

    if (::geteuid() == 0)
        return;  // root renames in a read-only folder too
    WriteFile(folder.Path() / "Cards", "[");
    // A rename changes the folder's entries and so needs write permission on the folder, not on
    // the file. Read and search stay allowed, so the file is still found and the failure comes
    // from the rename itself.
    std::filesystem::permissions(
        folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const game::SetAside locked = game::SetDamagedFileAside(folder.Path(), "Cards");
    // Given back before the checks, as files in the folder cannot be deleted without it.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(locked.copyName.empty());
    EXPECT_NE(locked.error.find("cannot rename"), std::string::npos) << locked.error;
    EXPECT_EQ(ReadFile(folder.Path() / "Cards"), "[");
}

}  // namespace
