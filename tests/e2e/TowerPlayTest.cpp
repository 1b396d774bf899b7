// A tower's life played by taps: built on a slot, taken down through the removal popup back to
// an empty slot, built again there, and firing at the first wave.
#include <gtest/gtest.h>

#include <string>

#include "support/PlayFixture.h"

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::SheetInt;

// Plays one script three times on level 3, each time stopping at a later game second, and reads
// the same slot's entry from each report. The stops fall after the first build, after the removal
// and long after the rebuild. Each run starts from the beginning, so its sounds and supplies count
// everything up to its stop.
class TowerPlayTest : public testing_support::PlayFixture {
protected:
    // The tower entry of the report on p_slot.
    static json TowerOn(const json& p_report, const Cell& p_slot) {
        for (const json& tower : p_report["towers"]) {
            if (p_slot == tower["cell"])
                return tower;
        }
        ADD_FAILURE() << "no tower entry on " << p_slot.Text() << ": " << p_report["towers"];
        return {};
    }
};

TEST_F(TowerPlayTest, ATowerTakenDownLeavesAnEmptySlotThatTheEngineerBuildsOnAgain) {
    const json layout = Layout(3);
    const int cost = SheetInt("Tower", 1, "Tower Cost");
    // Both builds are paid from the starting supplies; with less, the second would fail for want
    // of money and say nothing about the slot.
    ASSERT_GE(layout["supplies"].get<int>(), 2 * cost) << "level 3 starts with two towers' worth";
    const Cell slot = SlotNearestSpawn(layout);
    const std::string script = "0.5 tap " + slot.Text() + "\n1.5 choose-tower 1\n" + "14 tap " +
                               slot.Text() + "\n15 confirm\n" +  // taken down
                               "16 tap " + slot.Text() + "\n17 choose-tower 1\n";

    json run = Play(3, script, 13.0f);
    EXPECT_TRUE(TowerOn(run, slot)["built"]) << last.output;
    EXPECT_EQ(TowerOn(run, slot)["id"], 1);

    // Stops between the confirm at 15 s and the next tap at 16 s, so the slot is seen empty before
    // the rebuild begins.
    run = Play(3, script, 15.8f);
    EXPECT_FALSE(TowerOn(run, slot)["built"]);
    EXPECT_EQ(TowerOn(run, slot)["id"], 0);
    EXPECT_EQ(Sound(run, "tower_killed"), 1);
    EXPECT_EQ(run["supplies"], layout["supplies"].get<int>() - cost) << "nothing refunded";

    run = Play(3, script, 60.0f);
    const json tower = TowerOn(run, slot);
    EXPECT_TRUE(tower["built"]) << run["towers"];
    EXPECT_EQ(tower["id"], 1);
    // This run plays the whole script, so the first build sounds in it as well.
    EXPECT_EQ(Sound(run, "build_tower"), 2);
    EXPECT_EQ(run["supplies"], layout["supplies"].get<int>() - 2 * cost);
    EXPECT_GT(Sound(run, "tower_attack"), 0) << "the rebuilt tower fires at the first wave";
    EXPECT_GT(run["enemies"]["killed"], 0) << run["enemies"];
    EXPECT_TRUE(run["inputWarnings"].empty()) << run["inputWarnings"];
    EXPECT_TRUE(run["messages"].empty()) << run["messages"];
}

}  // namespace
