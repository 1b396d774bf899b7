// The balance bot end to end: a small --simulate sweep over the shipped levels holds the
// balance they are tuned to, a crashed or failed play counts as a loss, and a bot play written
// with --record replays to the same report on every level.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/PlayFixture.h"

namespace {

using nlohmann::json;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempFolder;

// Levels two apart, so that each may be compared with the one two before it.
constexpr int kLevels[] = {3, 5, 9, 11};
constexpr int kSeeds = 2;

std::map<int, json> RowsByLevel(const json& p_balance) {
    std::map<int, json> rows;
    for (const json& row : p_balance["rows"])
        rows[row["level"].get<int>()] = row;
    return rows;
}

TEST(BalancePlayTest, ASweepAtTierZeroWinsEachLevelInTwoToEightMinutesEachHarderThanTwoBefore) {
    TempFolder folder;
    const std::filesystem::path out = folder.Path() / "balance";
    const auto run = RunGame("--simulate --levels 3,5,9,11 --tiers 0 --seeds " +
                             std::to_string(kSeeds) + " --jobs 4 --out " + Quoted(out.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("plays done 8 of 8"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level tier plays wins"), std::string::npos) << run.output;

    const std::map<int, json> rows = RowsByLevel(json::parse(ReadFile(out / "balance.json")));
    ASSERT_EQ(rows.size(), std::size(kLevels)) << run.output;
    for (int level : kLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        const json& row = rows.at(level);
        EXPECT_EQ(row["tier"], 0);
        EXPECT_EQ(row["plays"], kSeeds);
        EXPECT_EQ(row["failed"], 0);
        EXPECT_GE(row["winRate"].get<float>(), 0.8f);
        ASSERT_TRUE(row["meanWinSeconds"].is_number());
        EXPECT_GE(row["meanWinSeconds"].get<float>(), 120.0f);
        EXPECT_LE(row["worstWinSeconds"].get<float>(), 480.0f);
        if (rows.count(level - 2)) {
            // Not easier: longer to win, or closer to losing a character.
            const json& before = rows.at(level - 2);
            const bool longer = row["meanWinSeconds"] >= before["meanWinSeconds"];
            const bool closer = row["lowestHp"] <= before["lowestHp"];
            EXPECT_TRUE(longer || closer) << row << " after " << before;
        }
    }
    const std::string csv = ReadFile(out / "balance.csv");
    EXPECT_EQ(csv.rfind("level,tier,plays,wins,win_rate,mean_win_seconds,worst_win_seconds,", 0),
              0u)
        << csv;
    EXPECT_NE(ReadFile(out / "balance.svg").find("<polyline"), std::string::npos);
}

TEST(BalancePlayTest, APlayThatCannotStartIsALossAndSaysSo) {
    TempFolder folder;
    // The shipped assets, but level 3's file is gone: its play exits without a level.
    const std::filesystem::path assets = folder.Path() / "assets";
    std::filesystem::copy(ZD_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "Levels" / "Level3.json");
    const std::filesystem::path out = folder.Path() / "balance";
    const auto run = RunGame("--simulate --levels 3 --tiers 4 --seeds 1 --jobs 1 --assets " +
                             Quoted(assets.string()) + " --out " + Quoted(out.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("play of level 3, tier 4, seed 1 failed"), std::string::npos)
        << run.output;
    const json row = json::parse(ReadFile(out / "balance.json"))["rows"][0];
    EXPECT_EQ(row["plays"], 1);
    EXPECT_EQ(row["wins"], 0);
    EXPECT_EQ(row["failed"], 1);
    EXPECT_TRUE(row["meanWinSeconds"].is_null());
}

TEST(BalancePlayTest, ABadSweepCommandLineIsRefused) {
    for (const char* arguments :
         {"--simulate --tiers 0-5", "--simulate --levels 0-3", "--simulate --seeds 0",
          "--simulate --levels 5-3", "--simulate --color blue"}) {
        SCOPED_TRACE(arguments);
        const auto run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.output;
    }
}

class BotReplayTest : public testing_support::PlayFixture,
                      public testing::WithParamInterface<int> {};

// The first minute and a half of a bot play, recorded, then replayed from the recording.
TEST_P(BotReplayTest, ABotPlayRecordedReplaysToTheSameReport) {
    const int level = GetParam();
    const std::filesystem::path recording = folder.Path() / "bot.txt";
    const std::filesystem::path botReport = folder.Path() / "bot.json";
    const auto bot =
        RunGame("--headless --bot --level " + std::to_string(level) + " --seconds 90 --record " +
                Quoted(recording.string()) + " --report " + Quoted(botReport.string()) +
                " --data-dir " + Quoted((folder.Path() / "bot-data").string()));
    ASSERT_EQ(bot.exitCode, 0) << bot.output;
    const std::string script = ReadFile(recording);
    EXPECT_NE(script.find("tap-screen"), std::string::npos) << "the bot played: " << script;
    json played = json::parse(ReadFile(botReport));

    json replayed = Play(level, script, 90.0f);
    EXPECT_EQ(played["sounds"].value("take_gas", 0) + played["sounds"].value("take_supply", 0),
              replayed["sounds"].value("take_gas", 0) + replayed["sounds"].value("take_supply", 0));
    EXPECT_EQ(played, replayed);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BotReplayTest, testing::Range(1, 12),
                         [](const testing::TestParamInfo<int>& p_info) {
                             return "Level" + std::to_string(p_info.param);
                         });

}  // namespace
