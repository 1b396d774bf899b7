// The level scene's flow played through the interface only: the game opens on the home screen,
// an icon is tapped, the tutorial put away, and the level then left through its popups.
// Screen points are canvas units, origin bottom left, at 16:9.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/QuickLevel.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

// The home row at its first snap (CurrentLevel 5 or less): level k's icon.
std::string LevelIcon(int p_level) {
    return std::to_string(172 + 225 * (p_level - 1)) + " 420";
}
constexpr const char* kPauseButton = "1836 1002";
constexpr const char* kLeaveButton = "960 310";

class LevelFlowPlayTest : public testing::Test {
protected:
    // A journey with no --level, from the first frame, and its report.
    json Journey(const std::string& p_input, float p_seconds, const std::string& p_more = {}) {
        WriteFile(folder.Path() / "input.txt", p_input);
        last = RunGame("--headless " + p_more + " --input " +
                       Quoted((folder.Path() / "input.txt").string()) + " --seconds " +
                       std::to_string(p_seconds) + " --report " + Quoted(report.string()) +
                       " --data-dir " + Quoted(data.string()));
        EXPECT_EQ(last.exitCode, 0) << last.output;
        const std::string text = ReadFile(report);
        return text.empty() ? json() : json::parse(text);
    }
    static bool Has(const json& p_list, const std::string& p_name) {
        for (const json& item : p_list) {
            if (item == p_name)
                return true;
        }
        return false;
    }

    testing_support::TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path report = folder.Path() / "report.json";
    testing_support::GameRun last;
};

TEST_F(LevelFlowPlayTest, AFailedLevelIsRestartedFromItsFailPopup) {
    std::filesystem::create_directories(data);
    WriteFile(data / "Level", R"({"CurrentLevel":3})");
    // Level 3 left undefended falls to its first waves well within 300 s.
    const json run = Journey("0.5 tap-screen " + LevelIcon(3) +
                                 "\n3 press TutorialPopup/Close\n"
                                 "300 press FailPopup/Restart\n",
                             303.0f);
    EXPECT_NE(last.output.find("Level 3 lost"), std::string::npos) << last.output;
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_EQ(run["level"], 3);
    EXPECT_EQ(run["outcome"], "running") << "played afresh";
    EXPECT_LT(run["seconds"].get<float>(), 4.0f) << "since the restart";
    EXPECT_EQ(run["enemies"]["spawned"], 0);
    for (const json& character : run["characters"])
        EXPECT_FALSE(character["killed"].get<bool>()) << character;
    EXPECT_FALSE(Has(run["screens"], "FailPopup"));
    EXPECT_TRUE(Has(run["screens"], "TutorialPopup")) << "level 3 opens with its tutorial";
}

TEST_F(LevelFlowPlayTest, APausedLevelIsLeftForTheHomeScreen) {
    const json run =
        Journey("0.5 tap-screen " + LevelIcon(1) +
                    "\n3 press TutorialPopup/Close\n"
                    "5 tap-screen " +
                    std::string(kPauseButton) + "\n7 tap-screen " + kLeaveButton + "\n",
                10.0f);
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_EQ(run["outcome"], "no level");
    EXPECT_EQ(run["screens"], json::array({"HomeScreen"}));
    EXPECT_FALSE(std::filesystem::exists(data / "Level")) << "leaving records nothing";
}

TEST_F(LevelFlowPlayTest, LevelOneWonFromTheHomeScreenUnlocksLevelTwo) {
    // Level 1's gas can, its goal lowered to three loads; the win popup's Continue goes home.
    const std::string assets =
        Quoted(testing_support::AssetsWithGasGoal(folder.Path(), 1, 30).string());
    const json run = Journey("0.5 tap-screen " + LevelIcon(1) +
                                 "\n3 press TutorialPopup/Close\n"
                                 "4 tap 5 6\n12 tap 5 6\n20 tap 5 6\n"
                                 "32 press WinPopup/Close\n",
                             36.0f, "--assets " + assets);
    EXPECT_NE(last.output.find("Level 1 won"), std::string::npos) << last.output;
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_EQ(run["screens"], json::array({"HomeScreen"}));
    EXPECT_TRUE(Has(run["buttons"],
                    "HomeScreen/Content/LevelsRow/LevelsScrollView/ScrollContent/Level2/Button"))
        << run["buttons"];
    EXPECT_FALSE(Has(run["buttons"],
                     "HomeScreen/Content/LevelsRow/LevelsScrollView/ScrollContent/Level3/Button"))
        << "level 3 is still locked";
    const json saved = json::parse(ReadFile(data / "Level"));
    EXPECT_EQ(saved["CurrentLevel"], 2);
}

}  // namespace
