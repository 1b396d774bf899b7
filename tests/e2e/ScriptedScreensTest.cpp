// Scripted play that finds its way by the interface's own names: "press" taps a visible button
// by its path, the report lists the open screens and the tappable buttons, and --window sets the
// size of the screen the run sees.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/PlayFixture.h"

namespace {

using testing_support::Cell;
using testing_support::json;
using testing_support::Quoted;
using testing_support::RunGame;
using testing_support::WriteFile;

// Runs scripts that press buttons by name and checks the report's lists of open screens and
// tappable buttons, the input warnings and what --window does. Has looks for one exact name in
// such a list; AnyStartsWith takes a prefix and so tells whether anything of a given screen can be
// tapped. Most tests run headless; the one that measures a screenshot needs a real window and is
// skipped where none can be opened. The settings test at the end follows button presses through to
// the saved file.
bool Has(const json& p_list, const std::string& p_name) {
    return std::find(p_list.begin(), p_list.end(), p_name) != p_list.end();
}

// rfind with position 0 can match only at the very start, which makes it a prefix test. An empty
// list gives false.
bool AnyStartsWith(const json& p_list, const std::string& p_prefix) {
    return std::any_of(p_list.begin(), p_list.end(), [&](const json& p_path) {
        return p_path.get<std::string>().rfind(p_prefix, 0) == 0;
    });
}

class ScriptedScreensTest : public testing_support::PlayFixture {};

TEST_F(ScriptedScreensTest, PressTapsTheNamedButtonAndTheReportSaysWhatIsOpenAndTappable) {
    const json layout = Layout(1);
    ASSERT_FALSE(layout["towerSlots"].empty());
    const Cell slot{layout["towerSlots"][0][0], layout["towerSlots"][0][1]};
    // The second line names a button that does not exist. Both runs below share it, so each
    // expects exactly one warning.
    const std::string opening = "0.5 tap " + slot.Text() + "\n2 press NoSuch/Button\n";

    // Ends at 3 s with nothing having closed the menu, so the report shows it open.
    json run = Play(1, opening, 3.0f);
    EXPECT_TRUE(Has(run["screens"], "TowerMenu")) << run["screens"];
    EXPECT_TRUE(Has(run["screens"], "LevelScreen")) << run["screens"];
    EXPECT_TRUE(Has(run["buttons"], "TowerMenu/Content/Panel/Close")) << run["buttons"];
    EXPECT_FALSE(AnyStartsWith(run["buttons"], "LevelScreen/"))
        << "the menu's backdrop covers the in-level screen: " << run["buttons"];
    ASSERT_EQ(run["inputWarnings"].size(), 1u) << run["inputWarnings"];
    EXPECT_EQ(run["inputWarnings"][0]["line"], 2);
    EXPECT_EQ(run["inputWarnings"][0]["text"], "there is no visible button \"NoSuch/Button\"");
    EXPECT_NE(last.output.find("input.txt:2: there is no visible button"), std::string::npos)
        << last.output;

    // The short name with its popup is enough, and the menu goes.
    run = Play(1, opening + "2.5 press TowerMenu/Close\n", 4.0f);
    EXPECT_FALSE(Has(run["screens"], "TowerMenu")) << run["screens"];
    EXPECT_FALSE(AnyStartsWith(run["buttons"], "TowerMenu/")) << run["buttons"];
    EXPECT_TRUE(AnyStartsWith(run["buttons"], "LevelScreen/")) << run["buttons"];
    EXPECT_EQ(run["inputWarnings"].size(), 1u) << run["inputWarnings"];
    EXPECT_EQ(run["supplies"], 0) << "nothing was built";
}

TEST_F(ScriptedScreensTest, WithoutALevelTheScriptsTimesCountFromTheFirstFrame) {
    WriteFile(input, "0.25 press NoSuchButton\n");
    last = RunGame("--headless --input " + Quoted(input.string()) + " --seconds 1 --report " +
                   Quoted(report.string()) + " --data-dir " + Quoted(data.string()) +
                   " --window 1024x768");
    ASSERT_EQ(last.exitCode, 0) << last.output;
    const json run = ReadReport();
    // The press waits while the home screen grows in; a second is enough for it to stand still.
    EXPECT_EQ(run["frames"], 60) << "a second from the first frame, loading included";
    // The press is due at 0.25 s but may wait for the screen to stand still; its warning has to
    // come before the run ends at one second.
    ASSERT_EQ(run["inputWarnings"].size(), 1u) << run["inputWarnings"];
    EXPECT_EQ(run["inputWarnings"][0]["line"], 1);
    // Only the shape is checked: both lists are in the report without a level too, and may be
    // empty.
    EXPECT_TRUE(run["screens"].is_array());
    EXPECT_TRUE(run["buttons"].is_array());
}

TEST_F(ScriptedScreensTest, AWindowSizeOutOfShapeIsRefused) {
    // In turn: no height at all, an empty height, an empty width, a width that is well formed but
    // too small, a third number, and a negative width.
    for (const char* size : {"1024", "1024x", "x768", "10x768", "1024x768x2", "-1024x768"}) {
        // The one-frame bound is there because a headless run without a bound may be refused for
        // that instead; it also ends the run soon should a size be accepted.
        const auto run = RunGame("--headless --frames 1 --window " + std::string(size));
        EXPECT_EQ(run.exitCode, 2) << size << "\n" << run.output;
        EXPECT_NE(run.output.find("--window needs a size WxH"), std::string::npos) << run.output;
    }
}

// Tries it out with a hidden 16x16 OpenGL window. Either SDL call failing means no, which lets the
// caller skip its test instead of failing it.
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

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& p_png) {
    std::ifstream file(p_png, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type at 4 bytes each,
    // so the width is at byte 16 and the height at 20. Zeroed, so a missing file reads as 0 x 0
    // and fails the comparison.
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG numbers have their highest byte first: 00 00 04 00 is 4 << 8 = 1024.
    auto word = [&](int p_at) {
        return (header[p_at] << 24) | (header[p_at + 1] << 16) | (header[p_at + 2] << 8) |
               header[p_at + 3];
    };
    return {word(16), word(20)};
}

TEST_F(ScriptedScreensTest, TheWindowAndItsScreenshotTakeTheSizeAskedFor) {
    if (!CanOpenGlWindow())
        GTEST_SKIP() << "no window can be opened here (no display)";
    const std::filesystem::path shot = folder.Path() / "window-1024x768.png";
    // Without --headless, so a real window of that size is opened and drawn.
    const auto run = RunGame("--level 1 --fixed-step --window 1024x768 --frames 40 --screenshot " +
                             Quoted(shot.string()) + " --data-dir " + Quoted(data.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PngSize(shot), std::make_pair(1024, 768));
    // The folder must already exist, since copy_file does not create it and throws. Overwriting
    // lets a later run replace its own picture.
    if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

namespace {

class SettingsJourneyTest : public testing_support::PlayFixture {};

TEST_F(SettingsJourneyTest, TheHomeScreensSettingsButtonOpensThePopupWhoseVolumesAreKept) {
    // MusicDown is pressed twice, once with its popup's name and once without, and SoundDown once,
    // so the two volumes end up different and cannot be mixed up unnoticed.
    WriteFile(input,
              "0.5 press HomeScreen/Settings\n"
              "2 press SettingsPopup/MusicDown\n"
              "2.5 press MusicDown\n"
              "3 press SoundDown\n"
              "3.5 key escape\n");
    last = RunGame("--headless --input " + Quoted(input.string()) + " --seconds 5 --report " +
                   Quoted(report.string()) + " --data-dir " + Quoted(data.string()));
    ASSERT_EQ(last.exitCode, 0) << last.output;
    const json run = ReadReport();
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_TRUE(Has(run["screens"], "HomeScreen")) << run["screens"];
    EXPECT_FALSE(Has(run["screens"], "SettingsPopup")) << "escape closed it: " << run["screens"];
    // Two presses leave 0.8 and one leaves 0.9, a tenth for each. The file is compared as text, so
    // key order and number format count as well.
    EXPECT_EQ(testing_support::ReadFile(data / "Settings"),
              R"({"MusicVolume":0.8,"SoundVolume":0.9})");
}

}  // namespace
