// The shop played through the interface only: chests opened from the home screen's Shop button,
// the ad chest's video watched or closed, and a coin pack bought through the store's dialog, with
// the cards, balances and cooldowns read back from the report and the player files.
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

// Plays the shop headless by button presses and checks the outcome in the run's report and in the
// player files. Journey writes the script, runs the game and returns the report. Its calls within
// one test share a data folder, so a second call works like a restart that finds the cards,
// cooldowns and coins of the first. The text here is the common way to the chests tab; the steps
// added to it are timed after its last press at 2.5 s.
constexpr const char* kToChests =
    "1 press HomeScreen/ShopButton\n"
    "2.5 press ShopScreen/ChestsTab\n";

class ShopPlayTest : public testing::Test {
protected:
    // A journey from the home screen, and its report.
    json Journey(const std::string& p_input, float p_seconds) {
        WriteFile(folder.Path() / "input.txt", p_input);
        last = RunGame("--headless --input " + Quoted((folder.Path() / "input.txt").string()) +
                       " --seconds " + std::to_string(p_seconds) + " --report " +
                       Quoted(report.string()) + " --data-dir " + Quoted(data.string()));
        // An ASSERT cannot be used in a function that returns a value, so a failed run goes on
        // from here and may return null when there is no report.
        EXPECT_EQ(last.exitCode, 0) << last.output;
        const std::string text = ReadFile(report);
        return text.empty() ? json() : json::parse(text);
    }
    // Adds the counts up whatever the card ids are: {"3":1,"7":2} gives 3. The chests' cards may
    // differ, so the tests check how many there are and not which.
    static int Total(const json& p_counts) {
        int total = 0;
        for (const auto& [id, count] : p_counts.items())
            total += count.get<int>();
        return total;
    }
    // Empty text counts as no cards, since json::parse would throw on it.
    int CardsInFile() const {
        const std::string text = ReadFile(data / "Cards");
        if (text.empty())
            return 0;
        const json file = json::parse(text);
        int total = 0;
        for (const json& card : file["Cards"])
            total += card["Amount"].get<int>();
        return total;
    }
    // Reads the first entry, which the tests expect to match currency "1" in the report.
    int CoinsInFile() const {
        const std::string text = ReadFile(data / "Currencies");
        return text.empty() ? 0 : json::parse(text)["Currencies"][0]["Amount"].get<int>();
    }
    static bool Has(const json& p_list, const std::string& p_name) {
        for (const json& item : p_list) {
            if (item == p_name)
                return true;
        }
        return false;
    }

    testing_support::TempFolder folder;
    // Members are initialised in the order they are declared, so folder has to stay above the two
    // paths built from it.
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path report = folder.Path() / "report.json";
    testing_support::GameRun last;
};

TEST_F(ShopPlayTest, TheFreeChestGivesItsCardsAndStartsItsCooldown) {
    const json run = Journey(std::string(kToChests) +
                                 "3.5 press ShopScreen/Chest1/Buy\n"
                                 "6 press ChestPopup/Close\n",
                             8.0f);
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_EQ(Total(run["cards"]), 2) << run["cards"];
    EXPECT_EQ(CardsInFile(), 2);
    // Chest 1 waits 600 s from about 3.5 s into the run.
    EXPECT_GT(run["chests"]["1"].get<int>(), 590) << run["chests"];
    // A range, because the cooldown counts wall-clock time and what is left depends on how fast
    // the run went.
    EXPECT_LE(run["chests"]["1"].get<int>(), 600);
    // Chest 4 was not touched: opening one chest starts no cooldown on another.
    EXPECT_EQ(run["chests"]["4"], 0);
    EXPECT_FALSE(Has(run["screens"], "ChestPopup"));
    EXPECT_TRUE(Has(run["screens"], "ShopScreen"));

    // Again at once: the chest only shakes.
    const json again = Journey(std::string(kToChests) + "3.5 press ShopScreen/Chest1/Buy\n", 6.0f);
    // The 2 cards are those of the first journey, loaded from the shared data folder; a second
    // opening would have added to them.
    EXPECT_EQ(Total(again["cards"]), 2);
    EXPECT_FALSE(Has(again["screens"], "ChestPopup"));
}

TEST_F(ShopPlayTest, TheBackKeyPutsTheChestPopupAwayAndThenLeavesTheShop) {
    const json run = Journey(std::string(kToChests) +
                                 "3.5 press ShopScreen/Chest1/Buy\n"
                                 "6 key escape\n",
                             8.0f);
    EXPECT_EQ(run["screens"], json::array({"ShopScreen"}))
        << "the home screen hides behind the shop";
    // The first journey left chest 1 cooling down, but this one goes straight back, so the single
    // escape finds no popup and leaves the shop.
    const json home = Journey(std::string(kToChests) + "3.5 key escape\n", 5.5f);
    EXPECT_EQ(home["screens"], json::array({"HomeScreen"}));
    EXPECT_TRUE(home["inputWarnings"].empty()) << home["inputWarnings"];
}

TEST_F(ShopPlayTest, TheAdChestOpensOnlyForAVideoWatchedToTheEnd) {
    // The video starts after the press at 3.5 s and is closed at 5 s, well before its end.
    const json closed = Journey(std::string(kToChests) +
                                    "3.5 press ShopScreen/Chest2/Buy\n"
                                    "5 press AdScreen/Close\n",
                                8.0f);
    EXPECT_TRUE(closed["inputWarnings"].empty()) << closed["inputWarnings"];
    EXPECT_EQ(Total(closed["cards"]), 0);
    EXPECT_EQ(closed["chests"]["2"], 0) << "no cooldown for a video closed early";
    EXPECT_FALSE(Has(closed["screens"], "ChestPopup"));

    // The desktop ad runs 5 s.
    const json watched =
        Journey(std::string(kToChests) + "3.5 press ShopScreen/Chest2/Buy\n", 11.0f);
    // Started at about 3.5 s, the video ends near 8.5 s, which leaves some 2.5 s for the popup.
    // The chest can be opened at all because the closed video left no cooldown in the shared
    // folder.
    EXPECT_TRUE(watched["inputWarnings"].empty()) << watched["inputWarnings"];
    EXPECT_NE(last.output.find("Video Ad - rewarded"), std::string::npos) << last.output;
    EXPECT_TRUE(Has(watched["screens"], "ChestPopup")) << watched["screens"];
    EXPECT_EQ(Total(watched["cards"]), 3) << "the Airdrop's two common and one rare";
    EXPECT_EQ(CardsInFile(), 3);
    EXPECT_GT(watched["chests"]["2"].get<int>(), 1790);
}

TEST_F(ShopPlayTest, ABoughtPackIsCreditedOnceAlsoAcrossARestartInTheMiddle) {
    const std::string buy =
        "1 press HomeScreen/ShopButton\n"
        "2.5 press ShopScreen/Pack2/Buy\n"
        "4 press StoreDialog/Buy\n";
    const json run = Journey(buy, 7.0f);
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_EQ(run["currencies"]["1"], 900) << run["currencies"];
    EXPECT_EQ(CoinsInFile(), 900);
    // An empty script: the game just starts from the saved files, which is when an unfinished
    // purchase would be delivered.
    const json next = Journey("", 2.0f);
    EXPECT_EQ(next["currencies"]["1"], 900) << "a credited purchase is not credited again";

    // A run that ends right after the payment; the next start delivers what is owed, once.
    std::filesystem::remove_all(data);
    // Ends 0.05 s after the press that pays. The balance is not checked here, because what matters
    // is the sum after the next start.
    const json cut = Journey(buy, 4.05f);
    EXPECT_TRUE(cut["inputWarnings"].empty()) << cut["inputWarnings"];
    const json resumed = Journey("", 3.0f);
    EXPECT_EQ(resumed["currencies"]["1"], 900) << resumed["currencies"];
    EXPECT_EQ(CoinsInFile(), 900);
    // One more start, to show that the delivery was settled and is not repeated.
    const json third = Journey("", 2.0f);
    EXPECT_EQ(third["currencies"]["1"], 900);
}

}  // namespace
