// Coins and supplies are one balance: a level starts with its own supplies, and the coins the
// player brought are theirs again once the level is left, even when the game stopped inside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

// Starts the headless game on a data folder seeded with 500 coins and level 3, then reads the
// balance from both the report and the saved Currencies file. One fixture folder serves every run
// of a test, so a second run starts from what the first one saved. The points here are "x y"
// texts, pasted straight after tap-screen in the input script.
constexpr const char* kLevelThreeIcon = "622 420";
constexpr const char* kPauseButton = "1836 1002";
constexpr const char* kLeaveButton = "960 310";

class CoinParkPlayTest : public testing::Test {
protected:
    CoinParkPlayTest() {
        std::filesystem::create_directories(data);
        WriteFile(data / "Level", R"({"CurrentLevel":3})");
        // Two rows carry Id 1. SavedCoins reads the first by its position, so the 500 must stay at
        // the head of the list.
        WriteFile(data / "Currencies",
                  R"({"Currencies":[{"Id":1,"Amount":500},{"Id":2,"Amount":0},)"
                  R"({"Id":4,"Amount":0},{"Id":1,"Amount":0}]})");
    }
    json Run(const std::string& p_arguments, const std::string& p_input = {}) {
        std::string input;
        if (!p_input.empty()) {
            WriteFile(folder.Path() / "input.txt", p_input);
            input = " --input " + Quoted((folder.Path() / "input.txt").string());
        }
        const auto run = RunGame("--headless " + p_arguments + input + " --report " +
                                 Quoted(report.string()) + " --data-dir " + Quoted(data.string()));
        // EXPECT, because gtest's ASSERT macros need a void function. An empty report comes back
        // as a null json.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string text = ReadFile(report);
        return text.empty() ? json() : json::parse(text);
    }
    int SavedCoins() {
        return json::parse(ReadFile(data / "Currencies"))["Currencies"][0]["Amount"].get<int>();
    }

    // Declared first, since data and report are built from its path and members initialise in
    // declaration order.
    testing_support::TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path report = folder.Path() / "report.json";
};

TEST_F(CoinParkPlayTest, CoinsBroughtIntoALevelAreThereAgainWhenItIsLeft) {
    // The taps are two seconds or more apart, and the last, at 7 s, leaves 3 s for the return
    // home.
    const json run =
        Run("--seconds 10", std::string("0.5 tap-screen ") + kLevelThreeIcon +
                                "\n3 press TutorialPopup/Close\n5 tap-screen " + kPauseButton +
                                "\n7 tap-screen " + kLeaveButton + "\n");
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_EQ(run["screens"], json::array({"HomeScreen"}));
    EXPECT_GE(run["currencies"]["1"].get<int>(), 500) << run["currencies"];
    EXPECT_GE(SavedCoins(), 500);
    EXPECT_FALSE(std::filesystem::exists(data / "CoinPark"));
}

TEST_F(CoinParkPlayTest, AGameStoppedInsideALevelGivesTheCoinsBackAtTheNextStart) {
    const json inLevel = Run("--level 3 --seconds 5");
    EXPECT_EQ(inLevel["outcome"], "running");
    EXPECT_LT(inLevel["currencies"]["1"].get<int>(), 500) << "the level plays with its supplies";
    // No input and five frames: the coins must come back during start-up itself.
    const json next = Run("--frames 5");
    EXPECT_EQ(next["currencies"]["1"], 500) << next["currencies"];
    EXPECT_EQ(SavedCoins(), 500);
    EXPECT_FALSE(std::filesystem::exists(data / "CoinPark"));
}

}  // namespace
