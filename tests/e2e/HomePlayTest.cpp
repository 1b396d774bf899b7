// The home screen played headless through screen points: a tap on an unlocked level's icon
// starts that level, one on a locked icon or on an icon the row's snap leaves outside the view
// does nothing, and only the unlocked icons count as buttons to tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/PlayFixture.h"

namespace {

using nlohmann::json;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

class HomePlayTest : public testing::Test {
protected:
    // A run from the boot with the player's highest level p_currentLevel and the input given.
    json Run(int p_currentLevel, const std::string& p_input) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        std::filesystem::remove(report);
        WriteFile(data / "Level", "{\"CurrentLevel\":" + std::to_string(p_currentLevel) +
                                      ",\"TowerUpgrades\":[],\"BlockerUpgrades\":[],"
                                      "\"ChestTimestamps\":[]}");
        WriteFile(input, p_input);
        last = RunGame("--headless --frames 400 --seconds 4 --input " + Quoted(input.string()) +
                       " --report " + Quoted(report.string()) + " --data-dir " +
                       Quoted(data.string()));
        EXPECT_EQ(last.exitCode, 0) << last.output;
        const std::string text = ReadFile(report);
        return text.empty() ? json() : json::parse(text);
    }
    static bool Lists(const json& p_buttons, const std::string& p_suffix) {
        for (const json& button : p_buttons) {
            const std::string path = button;
            if (path.size() >= p_suffix.size() &&
                path.compare(path.size() - p_suffix.size(), p_suffix.size(), p_suffix) == 0)
                return true;
        }
        return false;
    }

    testing_support::TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path input = folder.Path() / "input.txt";
    std::filesystem::path report = folder.Path() / "report.json";
    testing_support::GameRun last;
};

// Icon k's centre on the 1920 x 1080 reference screen (origin bottom left) with the row at x:
// the row is drawn at 0.9 from a view whose left edge lies at 37.5, 120 below the middle.
std::string IconPoint(int p_id, float p_rowX) {
    const float x = 37.5f + 0.9f * (150.0f + 250.0f * static_cast<float>(p_id - 1) + p_rowX);
    return std::to_string(x) + " 420";
}

TEST_F(HomePlayTest, ATapOnAnUnlockedIconStartsItsLevelALockedOneDoesNothing) {
    struct Case {
        int currentLevel;
        float rowX;
        int tapped;
        int started;  // 0: the home screen stays
    };
    for (const Case c : {Case{1, 0.0f, 1, 1}, Case{1, 0.0f, 2, 0}, Case{7, -500.0f, 7, 7},
                         Case{7, -500.0f, 8, 0}, Case{7, -500.0f, 2, 0}}) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(c.currentLevel) + ", icon " +
                     std::to_string(c.tapped));
        const json run =
            Run(c.currentLevel, "1.0 tap-screen " + IconPoint(c.tapped, c.rowX) + "\n");
        EXPECT_EQ(run["level"], c.started) << last.output;
        if (c.started) {
            EXPECT_EQ(run["outcome"], "running");
            for (const json& screen : run["screens"])
                EXPECT_NE(screen, "HomeScreen") << "closed into the level";
        } else {
            EXPECT_EQ(run["screens"], json::array({"HomeScreen"}));
        }
    }
}

TEST_F(HomePlayTest, OnlyTheUnlockedIconsAreButtonsToTap) {
    const json run = Run(3, "");
    for (int id = 1; id <= 11; ++id)
        EXPECT_EQ(Lists(run["buttons"], "Level" + std::to_string(id) + "/Button"), id <= 3) << id;
    // And a tool may tap one by its name.
    EXPECT_EQ(Run(3, "1.0 press Level3/Button\n")["level"], 3) << last.output;
}

}  // namespace
