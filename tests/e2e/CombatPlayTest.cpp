// Fights played the way a player plays them: the built game run headless, towers and blockers
// put up by taps and menu choices, the waves of the sheets coming on their own schedule, and the
// outcome and the zombies read from the report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "support/PlayFixture.h"

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::SheetInt;
using testing_support::Taps;
using testing_support::WriteFile;

class CombatPlayTest : public testing_support::PlayFixture {
protected:
    // The cells of the zombies alive in a report.
    static std::set<std::pair<int, int>> ZombieCells(const json& p_report) {
        std::set<std::pair<int, int>> cells;
        for (const json& zombie : p_report["enemies"]["list"])
            cells.insert({zombie["cell"][0].get<int>(), zombie["cell"][1].get<int>()});
        return cells;
    }
    static bool AnyKilled(const json& p_report) {
        for (const json& character : p_report["characters"]) {
            if (character["killed"])
                return true;
        }
        return false;
    }
};

TEST_F(CombatPlayTest, WithNoDefenceTheZombiesKillACharacterAndTheLevelIsLost) {
    const json run = Play(3, "", 240.0f);
    EXPECT_EQ(run["outcome"], "lost") << last.output;
    EXPECT_NE(last.output.find("Level 3 lost"), std::string::npos) << last.output;
    EXPECT_TRUE(AnyKilled(run)) << run["characters"];
    EXPECT_GT(run["enemies"]["spawned"], 0);
    EXPECT_EQ(run["enemies"]["killed"], 0) << "nothing shoots";
    EXPECT_GT(run["sounds"].value("zombie_attack", 0), 0);
}

TEST_F(CombatPlayTest, ATowerBuiltByTapsHoldsAndTheCarrierWinsTheLevel) {
    const json layout = Layout(3);
    const Cell gas = Resource(layout, "Gas");
    // The slot nearest the spawn point covers the zombies' way in.
    const Cell slot = SlotNearestSpawn(layout);
    const int goal = layout["gasGoal"];
    const int load = SheetInt("Character", 3, "Character Carrying Capacity");
    const int trips = (goal + load - 1) / load;
    const std::string script =
        "0.5 tap " + slot.Text() + "\n1.5 choose-tower 1\n" + Taps(gas, trips, 2.0f, 9.0f);

    const json run = Play(3, script, 240.0f);
    EXPECT_EQ(run["outcome"], "won") << last.output;
    EXPECT_EQ(run["gas"], goal);
    EXPECT_FALSE(AnyKilled(run)) << run["characters"];
    bool standing = false;
    for (const json& tower : run["towers"])
        standing = standing || (slot == tower["cell"] && tower["built"] && tower["hp"] > 0);
    EXPECT_TRUE(standing) << run["towers"];
    EXPECT_GT(run["enemies"]["spawned"], 0) << "the waves came";
    EXPECT_GT(run["enemies"]["killed"], 0) << "and the tower shot some of them";
    EXPECT_GT(run["sounds"].value("tower_attack", 0), 0);
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
}

TEST_F(CombatPlayTest, ABlockerInTheCorridorSendsTheZombiesTheLongWayRound) {
    // A wall across the level with a one-cell gap straight between the spawn point and the
    // base, and an opening far round on the left.
    const std::filesystem::path assets = folder.Path() / "assets";
    std::filesystem::copy(ZD_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    WriteFile(assets / "Levels" / "Level3.json", R"({
  "Width": 15,
  "Height": 9,
  "Legend": {"s": {"Resource": 1}, "G": {"Resource": 4}, "r": {"Obstacle": "Rock"},
             "t": {"Obstacle": "Tree"}},
  "Map": [
    "t......1......t",
    "t.............t",
    "..............t",
    ".rrrrrr.rrrrrrr",
    "..............t",
    "t.............t",
    "t......B......t",
    "t..s.......G..t",
    "ttttttttttttttt"
  ]
})");
    // Its first wave soon after the blocker can be up, so that the runs below stay short.
    const std::filesystem::path levels = assets / "Definitions" / "Level.csv";
    std::string sheet = ReadFile(levels);
    const std::string row = "\n3,Level3,LevelIcon3,";
    const size_t at = sheet.find(row);
    ASSERT_NE(at, std::string::npos);
    const size_t time = sheet.find(",301,", at);
    ASSERT_NE(time, std::string::npos);
    const size_t end = sheet.find(',', time + 5);
    sheet.replace(time + 5, end - time - 5, "8.0");
    WriteFile(levels, sheet);
    const float firstWave = 8.0f;

    const std::string withAssets = "--assets " + Quoted(assets.string());
    const Cell gap{7, 5};
    const std::string blockTheGap = "0.5 tap " + gap.Text() + "\n1.5 choose-blocker 1\n";

    // Where the zombies of the first wave walk in their first p_seconds, sampled every 1.5 s
    // (a walker crosses a cell in about 1.25 s; the checks below look at bands of cells).
    auto walked = [&](const std::string& p_script, float p_seconds) {
        std::set<std::pair<int, int>> cells;
        for (float t = 2.0f; t <= p_seconds; t += 1.5f) {
            const json run = Play(3, p_script, firstWave + t, withAssets);
            EXPECT_EQ(run["outcome"], "running") << last.output;
            const auto now = ZombieCells(run);
            cells.insert(now.begin(), now.end());
        }
        return cells;
    };
    // In the gap or just past it, on the base's side.
    auto throughTheGap = [&](const std::set<std::pair<int, int>>& p_cells) {
        return p_cells.count({gap.column, gap.row}) > 0 ||
               p_cells.count({gap.column, gap.row - 1}) > 0 ||
               p_cells.count({gap.column, gap.row - 2}) > 0;
    };
    auto roundTheLeft = [&](const std::set<std::pair<int, int>>& p_cells) {
        for (const auto& [column, row] : p_cells) {
            if (column <= 1)
                return true;
        }
        return false;
    };

    const auto open = walked("", 8.0f);
    ASSERT_FALSE(open.empty()) << "the first wave came";
    EXPECT_TRUE(throughTheGap(open));
    EXPECT_FALSE(roundTheLeft(open));

    const auto blocked = walked(blockTheGap, 16.0f);
    ASSERT_FALSE(blocked.empty());
    EXPECT_FALSE(throughTheGap(blocked));
    EXPECT_TRUE(roundTheLeft(blocked));
    const json built = Play(3, blockTheGap, firstWave, withAssets);
    ASSERT_EQ(built["blockers"].size(), 1u) << built["blockers"];
    EXPECT_TRUE(gap == built["blockers"][0]["cell"]);
}

}  // namespace
