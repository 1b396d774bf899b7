// Scripted play as the tests, tools and the balance bot use it: the built game run headless
// with --level, --input, --seconds and --report, its input reaching the level through the same
// screen points, event system and ray casts as a player's taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/PlayFixture.h"

namespace {

using nlohmann::json;
using testing_support::GameRun;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

using testing_support::Cell;
using testing_support::SheetInt;
using testing_support::Taps;

// Each test gives the game an input script, runs it headless and checks the JSON report, the
// printed output or both. Most first take a layout report of the level and read the cells of
// resources, tower slots and the base from it, and the costs and loads from the sheets, so their
// scripts and expected sums follow the game's data. Play is for runs that should succeed; tests
// that expect a refusal call RunGame themselves and check the exit code. The output of the latest
// fixture run is in last, so it has to be checked before the next run.
class ScriptedPlayTest : public testing_support::PlayFixture {};

TEST_F(ScriptedPlayTest, LevelOneIsWonByTheCarriersTripsToTheGas) {
    const json layout = Layout(1);
    ASSERT_EQ(layout["outcome"], "running") << last.output;
    EXPECT_EQ(layout["gas"], 0);
    const int goal = layout["gasGoal"];
    ASSERT_GT(goal, 0);
    const int load = SheetInt("Character", 3, "Character Carrying Capacity");
    // Rounded up to whole loads: a goal of 10 with a load of 3 gives (10 + 3 - 1) / 3 = 4 trips.
    const int trips = (goal + load - 1) / load;
    const Cell gas = Resource(layout, "Gas");

    // A tap on the gas each time the carrier should be home again.
    constexpr float kTrip = 4.5f;
    // With 4 trips the taps come at 0.5, 5, 9.5 and 14 s and the run is bounded at 48 s. The 30 s
    // on top make sure that a late win shows up as a time that is too long, not as a run cut
    // short.
    const json run = Play(1, "# the carrier's trips\n" + Taps(gas, trips, 0.5f, kTrip),
                          kTrip * static_cast<float>(trips) + 30.0f);
    EXPECT_EQ(run["outcome"], "won") << last.output;
    EXPECT_NE(last.output.find("Level 1 won"), std::string::npos) << last.output;
    EXPECT_EQ(run["gas"], goal);
    // The sound count stands for the loads picked up, so a tap that sent the carrier out once too
    // often would show here even though the gas total is right.
    EXPECT_EQ(Sound(run, "take_gas"), trips) << "one load a trip, and no trip too many";
    EXPECT_TRUE(run["messages"].empty()) << run["messages"];
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    // The run ends a second after the win, long before its bound.
    const float seconds = run["seconds"];
    // The limit is 5.5 s after the last tap: one trip of 4.5 s and the second that follows the
    // win. For 4 trips that is 19.5 s.
    EXPECT_LT(seconds, kTrip * static_cast<float>(trips) + 1.5f);
    const auto carrier = Character(run, "carrier");
    ASSERT_TRUE(carrier);
    EXPECT_FALSE((*carrier)["killed"]);
}

TEST_F(ScriptedPlayTest, ATowerAndABlockerAreBuiltByTapsAndMenuChoicesAndPaidWithSupplies) {
    const json layout = Layout(1);
    ASSERT_EQ(layout["supplies"], 0) << "level 1 starts without supplies";
    const Cell supplies = Resource(layout, "Supplies");
    ASSERT_FALSE(layout["towerSlots"].empty());
    const Cell slot{layout["towerSlots"][0][0], layout["towerSlots"][0][1]};
    const Cell base{layout["base"][0], layout["base"][1]};
    // Free ground two rows from the base, on the side away from the supplies.
    const Cell ground{base.column, base.row + (supplies.row < base.row ? 2 : -2)};
    const int towerCost = SheetInt("Tower", 1, "Tower Cost");
    const int blockerCost = SheetInt("Blockers", 1, "Blocker Cost");
    const int load = SheetInt("Character", 3, "Character Carrying Capacity");
    // One stock of supplies has to pay for both buildings, so the costs are added before rounding
    // up to whole loads.
    const int trips = (towerCost + blockerCost + load - 1) / load;

    // Each supply trip gets 8 s. The last tap is at build - 7.5, so its load has 7.5 s to come in
    // before the building starts.
    const float build = 8.0f * static_cast<float>(trips);
    // With 3 trips the supplies are tapped at 0.5, 8.5 and 16.5 s, the slot at 24, the tower is
    // chosen at 25, the ground tapped at 26 and the blocker chosen at 27. The same script is run
    // four times with a later end each time, so each run shows the state after one more step.
    const std::string script = Taps(supplies, trips, 0.5f, 8.0f) +                     //
                               std::to_string(build) + " tap " + slot.Text() + "\n" +  //
                               std::to_string(build + 1.0f) + " choose-tower 1\n" +    //
                               std::to_string(build + 2.0f) + " tap " + ground.Text() + "\n" +
                               std::to_string(build + 3.0f) + " choose-blocker 1\n";

    // The supplies are in, nothing chosen yet.
    json run = Play(1, script, build - 0.1f);
    const int collected = run["supplies"];
    // Whole loads can bring in more than the two buildings cost; the later checks subtract from
    // this sum and not from the costs.
    EXPECT_EQ(collected, trips * load);
    // The tower is paid when the engineer leaves for the slot...
    run = Play(1, script, build + 1.5f);
    EXPECT_EQ(run["supplies"], collected - towerCost);
    EXPECT_NE((*Character(run, "engineer"))["state"], "Idle");
    // ... and the blocker when the builder does.
    run = Play(1, script, build + 3.5f);
    EXPECT_EQ(run["supplies"], collected - towerCost - blockerCost);
    EXPECT_NE((*Character(run, "builder"))["state"], "Idle");

    // The last choice is at build + 3, which leaves 17 s for both buildings to be finished and for
    // everyone to get home.
    run = Play(1, script, build + 20.0f);
    // The same balance as at build + 3.5: finishing the buildings takes no second payment.
    EXPECT_EQ(run["supplies"], collected - towerCost - blockerCost);
    bool towerBuilt = false;
    // Cell, id and built must all hold for one and the same tower; matches spread over several
    // entries do not count.
    for (const json& tower : run["towers"])
        towerBuilt = towerBuilt || (slot == tower["cell"] && tower["id"] == 1 && tower["built"]);
    EXPECT_TRUE(towerBuilt) << run["towers"];
    // An ASSERT, because the next lines index the first blocker.
    ASSERT_EQ(run["blockers"].size(), 1u) << run["blockers"];
    EXPECT_TRUE(ground == run["blockers"][0]["cell"]) << run["blockers"];
    EXPECT_EQ(run["blockers"][0]["id"], 1);
    EXPECT_EQ(Sound(run, "build_tower"), 1);
    EXPECT_EQ(Sound(run, "build_blocker"), 1);
    EXPECT_EQ(Sound(run, "take_supply"), trips);
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_TRUE(run["messages"].empty()) << run["messages"];
    for (const json& character : run["characters"])
        EXPECT_EQ(character["state"], "Idle") << character;
}

TEST_F(ScriptedPlayTest, ABusyCharacterAndABlockedPathAreRefusedWithTheirMessages) {
    // Level 1 with a patch of ground walled in by rocks in its bottom-left corner.
    const std::filesystem::path assets = folder.Path() / "assets";
    // The level is changed in a copy, so the source assets stay as they are for the other tests.
    std::filesystem::copy(ZD_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::string level = ReadFile(assets / "Levels" / "Level1.json");
    // Both rows keep their eleven characters, so the level keeps its width. The first becomes
    // rocks over columns 0 to 2, with the s moved one column on; the second leaves a single open
    // cell at column 1 between two rocks, the one the script taps as "1 0".
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"\"..s......tt\"", "\"rrrs.....tt\""},
          {"\"tt.......rt\"", "\"r.r......rt\""}}) {
        const size_t at = level.find(from);
        // Stops here if the level file no longer has this row; replace would throw on npos.
        ASSERT_NE(at, std::string::npos) << from;
        level.replace(at, from.size(), to);
    }
    WriteFile(assets / "Levels" / "Level1.json", level);
    const std::string withAssets = "--assets " + Quoted(assets.string());

    // A run of zero seconds, just for the layout. It takes the changed assets too, so that the gas
    // cell comes from the level that is then played.
    const json layout = Play(1, "", 0.0f, withAssets);
    const Cell gas = Resource(layout, "Gas");
    const json run = Play(1,
                          "0.5 tap " + gas.Text() +
                              "\n"
                              "1.5 tap " +
                              gas.Text() + "   # the carrier is on its way\n" +
                              "2.5 tap 1 0     # the walled-in ground\n",
                          4.0f, withAssets);
    // The whole list is compared, so the two messages must come in the order of the taps, and the
    // first gas tap must have raised none.
    EXPECT_EQ(run["messages"], json::array({"Carrier is busy !", "Path is blocked !"}))
        << last.output;
    EXPECT_EQ((*Character(run, "builder"))["state"], "Idle") << "the builder stays at home";
    EXPECT_EQ(run["supplies"], 0) << "nothing is spent on a refused command";
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
}

TEST_F(ScriptedPlayTest, AnEventThatCannotActIsCountedAndTheRunGoesOn) {
    const json layout = Layout(1);
    const Cell gas = Resource(layout, "Gas");
    // The first three lines cannot act: no menu is open, the column is off the map, no popup is
    // open. The fourth is a good tap that must still work after them.
    const json run = Play(1,
                          "0.2 choose-tower 1\n"
                          "0.3 tap 40 2\n"
                          "0.4 confirm\n"
                          "0.5 tap " +
                              gas.Text() + "\n",
                          3.0f);
    // An ASSERT, since the entries are indexed next. Their line numbers count from 1, as an editor
    // shows them.
    ASSERT_EQ(run["inputWarnings"].size(), 3u) << run["inputWarnings"];
    EXPECT_EQ(run["inputWarnings"][0], (json{{"line", 1}, {"text", "no tower menu is open"}}));
    EXPECT_EQ(run["inputWarnings"][1], (json{{"line", 2}, {"text", "there is no cell (40, 2)"}}));
    EXPECT_EQ(run["inputWarnings"][2], (json{{"line", 3}, {"text", "no removal popup is open"}}));
    EXPECT_NE(last.output.find("input.txt:2: there is no cell (40, 2); the event is skipped"),
              std::string::npos)
        << last.output;
    // The run ends 2.5 s after the tap, while the carrier is still out. A longer run could find it
    // home and Idle again.
    EXPECT_NE((*Character(run, "carrier"))["state"], "Idle")
        << "the good tap after the mistaps still acts";
}

TEST_F(ScriptedPlayTest, ABadLineOrAnUnknownLevelStopsTheRunWithTheReportSayingSo) {
    // The first line is good and only the second is not. The missing scene message below shows
    // that the script is read to its end before any of it is played.
    WriteFile(input, "0.5 tap 1 1\n1 tap one 1\n");
    GameRun run = RunGame("--headless --level 1 --input " + Quoted(input.string()) +
                          " --seconds 5 --report " + Quoted(report.string()) + " --data-dir " +
                          Quoted(data.string()));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("input.txt:2: \"one 1\" is not a column and a row"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Scene loaded: LevelScene"), std::string::npos) << "nothing ran";

    // 99 is far out of range, while 12 is one past the eleven levels that random play tours, which
    // catches a limit that is off by one.
    for (const char* level : {"99", "12"}) {
        // Without this a report from the previous pass could be read as this one's.
        std::filesystem::remove(report);
        run = RunGame("--headless --level " + std::string(level) + " --seconds 5 --report " +
                      Quoted(report.string()) + " --data-dir " + Quoted(data.string()));
        // Exit code 1, not the 2 of a bad script or command line: the arguments were well formed,
        // but the level could not be started. The report is still written.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("Level " + std::string(level) + " cannot be started"),
                  std::string::npos)
            << run.output;
        const json noLevel = ReadReport();
        EXPECT_EQ(noLevel["outcome"], "no level");
        EXPECT_EQ(noLevel["level"], std::stoi(level));
        EXPECT_TRUE(noLevel["characters"].empty());
    }

    // The script on disk still has its bad second line, which also ends in exit code 2, so it is
    // the message that shows the missing bound was refused.
    run = RunGame("--headless --input " + Quoted(input.string()) + " --data-dir " +
                  Quoted(data.string()));
    EXPECT_EQ(run.exitCode, 2) << "headless input needs a bound";
    EXPECT_NE(run.output.find("--seconds or --frames"), std::string::npos) << run.output;
}

// The script's text is split after \xfe because a hex escape takes in every hex digit that
// follows, and B, a and d are all hex digits.
TEST_F(ScriptedPlayTest, AScriptThatIsNotUtf8TextIsRefusedBeforeTheRun) {
    // A button name of stray bytes used to be played, then ended the run while its warning
    // was written into the report.
    WriteFile(input,
              "0.1 press Pause\n0.2 press \xff\xfe"
              "Bad\n");
    const GameRun run = RunGame("--headless --level 1 --input " + Quoted(input.string()) +
                                " --seconds 2 --report " + Quoted(report.string()) +
                                " --data-dir " + Quoted(data.string()));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("input.txt:2: the line is not UTF-8 text"), std::string::npos)
        << run.output;
    // The C++ runtime prints this when an exception goes uncaught, so its absence tells a proper
    // refusal from a crash.
    EXPECT_EQ(run.output.find("terminate called"), std::string::npos) << run.output;
}

TEST_F(ScriptedPlayTest, ARecordingReplaysToTheSameReport) {
    const json layout = Layout(1);
    const Cell gas = Resource(layout, "Gas");
    const Cell slot{layout["towerSlots"][0][0], layout["towerSlots"][0][1]};
    const std::filesystem::path recording = folder.Path() / "recording.txt";
    // One event of several kinds, so that taps, a menu closing, a hold and a key all pass through
    // the recording.
    const std::string script = "0.5 tap " + gas.Text() + "\n1 tap " + slot.Text() +
                               "\n2 close-menu\n3 hold " + gas.Text() + " 0.5\n4 key escape\n";
    const json first = Play(1, script, 10.0f, "--record " + Quoted(recording.string()));
    const std::string recorded = ReadFile(recording);
    // The tap on a cell is recorded as a screen point, at the time the script gave it.
    EXPECT_NE(recorded.find("0.5 tap-screen "), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(" key escape"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find(" tap " + gas.Text()), std::string::npos) << "points, not cells";

    WriteFile(folder.Path() / "replay.txt", recorded);
    // The first run may have saved player files; the replay must not start from them.
    std::filesystem::remove_all(data);
    const GameRun replay =
        RunGame("--headless --level 1 --input " + Quoted((folder.Path() / "replay.txt").string()) +
                " --seconds 10 --report " + Quoted(report.string()) + " --data-dir " +
                Quoted(data.string()));
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    // The whole report is compared, so the level and the 10 s bound above have to match those of
    // the first run.
    EXPECT_EQ(ReadReport(), first);
}

}  // namespace
