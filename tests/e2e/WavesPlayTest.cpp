// The shipped waves in the built game, played headless with nobody at the controls: level 3's
// first wave comes "Time 1" seconds after the start, out of the spawn point its wave names.
#include <gtest/gtest.h>

#include <string>

#include "support/PlayFixture.h"

namespace {

using nlohmann::json;
using testing_support::SheetCell;
using testing_support::SheetInt;

class WavesPlayTest : public testing_support::PlayFixture {};

TEST_F(WavesPlayTest, LevelThreesFirstWaveComesAtItsTimeWithItsGroup) {
    const float firstTime = std::stof(SheetCell("Level", 3, "Time 1"));
    const int wave = SheetInt("Level", 3, "Wave Number 1");
    const int group = SheetInt("EnemyWave", wave, "EnemyGroup 1");
    const int enemy = SheetInt("EnemyGroup", group, "Enemy ID");
    const int count = SheetInt("EnemyGroup", group, "Number Of Enemies");
    ASSERT_GT(count, 1) << "a group that shows its enemies coming one after the other";
    ASSERT_EQ(SheetInt("EnemyWave", wave, "EnemyGroup 2"), 0) << "the wave is one group";

    const json before = Play(3, "", firstTime - 0.2f);
    EXPECT_EQ(before["enemies"]["spawned"], 0) << last.output;
    EXPECT_EQ(last.output.find("[ENEMY GENERATOR]"), std::string::npos);

    // One enemy per tick of 0.1 s: the whole group is out well within a second.
    const json after = Play(3, "", firstTime + 0.1f * static_cast<float>(count) + 0.3f);
    EXPECT_EQ(after["outcome"], "running");
    EXPECT_EQ(after["enemies"]["spawned"], count) << last.output;
    for (const json& zombie : after["enemies"]["list"])
        EXPECT_EQ(zombie["id"], enemy);
    const std::string line = "[ENEMY GENERATOR] Level=3,Wave=" + std::to_string(wave) +
                             ",Spawn=" + SheetCell("EnemyWave", wave, "Spawn 1") +
                             ",Group=" + std::to_string(group) + ",Enemy=" + std::to_string(enemy) +
                             ",Count=" + std::to_string(count);
    EXPECT_NE(last.output.find(line), std::string::npos) << last.output;
}

}  // namespace
