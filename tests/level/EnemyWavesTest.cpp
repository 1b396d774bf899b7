// Enemy waves on a small generated level with sheets made here: the level's wave timer hands
// the groups of each wave to the generators of their spawn id, and each generator releases one
// enemy of every pending group per tick.
#include "level/WaveSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/CSVStaticParser.h"
#include "level/EnemyGenerator.h"
#include "level/LevelTestApp.h"
#include "units/CharacterEnemy.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Row 1 of the Level sheet. Waves not given have id 0 and time 0.
struct LevelRow {
    std::vector<std::pair<std::string, std::string>> waves;  // (wave id, time) for 1, 2, ...
    std::string repeatingWave = "0";
    std::string repeatingTime = "0";
};

std::string LevelSheet(const LevelRow& p_row) {
    std::string header = "ID,Model,Resource start,Level Win Condition";
    std::string row = "1,Waves,0,10";
    for (int n = 1; n <= WaveSchedule::kNumberedWaves; ++n) {
        header += ",Wave Number " + std::to_string(n) + ",Time " + std::to_string(n);
        const bool given = static_cast<std::size_t>(n) <= p_row.waves.size();
        row += "," + (given ? p_row.waves[n - 1].first : "0") + "," +
               (given ? p_row.waves[n - 1].second : "0");
    }
    return header + ",Repeating Wave,Repating Time\n" + row + "," + p_row.repeatingWave + "," +
           p_row.repeatingTime + "\n";
}

// Wave rows as "id,group 1,spawn 1,...,group 5,spawn 5"; slots not given are empty.
std::string WaveSheet(const std::vector<std::string>& p_rows) {
    std::string text = "ID";
    for (int g = 1; g <= 5; ++g)
        text += ",EnemyGroup " + std::to_string(g) + ",Spawn " + std::to_string(g);
    text += "\n";
    for (const std::string& row : p_rows) {
        std::string line = row;
        for (auto commas = std::count(row.begin(), row.end(), ','); commas < 10; ++commas)
            line += ",0";
        text += line + "\n";
    }
    return text;
}

// Zombies that stand still and do no harm, so that the level runs on undisturbed; row 9 has a
// speed that is no number.
constexpr const char* kEnemies =
    "ID,Enemy Speed,Enemy Health,Enemy Damage,Model,HitFX,Primary Target\n"
    "1,0,40.0,0.0,ZombieWalker,HitBlood,any\n"
    "2,0,25.0,0.0,ZombieRunner,HitBlood,player\n"
    "9,fast,25.0,0.0,ZombieRunner,HitBlood,player\n";

// Groups: 1 is three of enemy 1, 2 is two of enemy 2, 3 is none, 4 is two of enemy 1, 5 has a
// count that is no number, 9 is two of the broken enemy 9.
constexpr const char* kGroups =
    "ID,Enemy ID,Number Of Enemies\n1,1,3\n2,2,2\n3,1,0\n4,1,2\n5,1,many\n9,9,2\n";

struct Spawned {
    int frame;
    int enemyId;
    glm::vec3 position;
};

class EnemyWavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Spawn 1 twice, spawn 2 once.
        app.RegisterMap("Waves", {"1...2", "..B..", "1...."});
        if (!app.engine->GetResources().HasPrefab(Level::kEnemyPrefab)) {
            app.engine->GetResources().RegisterPrefab(
                Level::kEnemyPrefab,
                [](platform::SceneObject& p_root) { p_root.AddComponent<CharacterEnemy>(); });
        }
        // The controller loads the shipped sheets while it initialises: ours come after.
        bool initialized = false;
        auto ready = app.controller->OnInitialized.Connect([&] { initialized = true; });
        for (int i = 0; i < 30 && !initialized; ++i)
            app.engine->RunFrames(1);
        ASSERT_TRUE(initialized);
        Sheets({{{"1", "1"}}}, {"1,1,1"});
    }

    void TearDown() override {
        if (HasFailure()) {
            for (const platform::LogEntry& entry : log.Entries())
                std::cerr << "log: " << entry.message << "\n";
        }
    }

    void Sheets(const LevelRow& p_level, const std::vector<std::string>& p_waves,
                const std::string& p_groups = kGroups) {
        app.definitions->Level.Load(CSVStaticParser::ParseCSV(LevelSheet(p_level)));
        app.definitions->EnemyWave.Load(CSVStaticParser::ParseCSV(WaveSheet(p_waves)));
        app.definitions->EnemyGroup.Load(CSVStaticParser::ParseCSV(p_groups));
        app.definitions->Enemy.Load(CSVStaticParser::ParseCSV(kEnemies));
    }

    // Generates the level; its first frame comes with the next Frames.
    Level& Start() {
        level = &app.Generate("Waves");
        spawns = level->OnTargetableSpawned.Connect([this](ITargetable& p_target) {
            if (auto* enemy = dynamic_cast<CharacterEnemy*>(&p_target))
                spawned.push_back(
                    {frame, enemy->DefinitionId, enemy->GetTransform().GetPosition()});
        });
        return *level;
    }

    void Frames(int p_count) {
        for (int i = 0; i < p_count; ++i) {
            ++frame;
            app.engine->RunFrames(1, kFrame);
        }
    }
    void Seconds(float p_seconds) { Frames(static_cast<int>(p_seconds * 60.0f + 0.5f)); }
    // Runs frames until the generators have nothing left, at most p_seconds.
    void UntilReleased(float p_seconds = 2.0f) {
        for (int i = 0; i < static_cast<int>(p_seconds * 60.0f) && level->PendingEnemies() > 0; ++i)
            Frames(1);
        Frames(1);
    }

    int HandOuts() const { return log.Count("[ENEMY GENERATOR]"); }
    int SkippedWaves() const { return log.Count("is skipped"); }
    int EnemiesUnderLevel() const {
        return static_cast<int>(
            level->GetSceneObject().GetComponentsInChildren<CharacterEnemy>().size());
    }
    // The p_nth generator of spawn id p_spawnId, in the level's order.
    EnemyGenerator& Generator(int p_spawnId, int p_nth = 0) {
        for (const auto& handle : level->EnemyGenerators) {
            if (handle->SpawnId() == p_spawnId && p_nth-- == 0)
                return *handle.Get();
        }
        throw std::runtime_error("no such generator");
    }

    leveltest::LevelTestApp app;
    platform::LogCapture log;
    Level* level = nullptr;
    platform::ScopedConnection spawns;
    std::vector<Spawned> spawned;
    int frame = 0;
};

TEST_F(EnemyWavesTest, TheFirstTimeDelaysWaveOneFromTheLevelsStart) {
    Sheets({{{"1", "5"}}}, {"1,1,2"});  // three of enemy 1 at spawn 2
    Start();
    Frames(1);
    EXPECT_EQ(level->WaveCounter(), 1) << "the first expiry releases nothing";
    EXPECT_FLOAT_EQ(level->WaveCountDown(), 5.0f);
    Seconds(4.9f);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(HandOuts(), 0);
    Seconds(0.3f);
    ASSERT_FALSE(spawned.empty());
    EXPECT_GE(spawned[0].frame, 1 + 300) << "5 s after the level's first frame";
    EXPECT_LE(spawned[0].frame, 1 + 301 + 7) << "and the generator's next tick";
    EXPECT_EQ(level->WaveCounter(), 2);
    EXPECT_GT(level->WaveCountDown(), 99990.0f) << "a time 2 of 0 means never";
}

TEST_F(EnemyWavesTest, AGroupReleasesOneEnemyPerTickThenLeavesTheGenerator) {
    Sheets({{{"1", "1"}}}, {"1,1,2"});
    Start();
    Seconds(1.1f);
    EnemyGenerator& generator = Generator(2);
    ASSERT_EQ(generator.Pending().size(), 1u);
    const GenerateData handed = generator.Pending().front();
    EXPECT_EQ(handed.EnemyId, 1);
    EXPECT_EQ(handed.Group, 1);
    EXPECT_EQ(handed.SpawnId, 2);
    EXPECT_EQ(handed.WaveNumber, 1);
    UntilReleased();
    ASSERT_EQ(spawned.size(), 3u);
    for (std::size_t i = 1; i < spawned.size(); ++i) {
        const int gap = spawned[i].frame - spawned[i - 1].frame;
        EXPECT_GE(gap, 6) << "ticks come at most every 0.1 s";
        EXPECT_LE(gap, 7);
    }
    EXPECT_TRUE(generator.Pending().empty());
    EXPECT_EQ(level->PendingEnemies(), 0);
    EXPECT_EQ(EnemiesUnderLevel(), 3);
    for (const Spawned& s : spawned)
        EXPECT_EQ(s.position, generator.GetTransform().GetPosition());
}

TEST_F(EnemyWavesTest, TwoGroupsAtOneGeneratorComeOutSideBySide) {
    Sheets({{{"1", "1"}}}, {"1,4,2,2,2"});  // two of enemy 1 and two of enemy 2 at spawn 2
    Start();
    Seconds(1.1f);
    UntilReleased();
    ASSERT_EQ(spawned.size(), 4u);
    EXPECT_EQ(spawned[0].enemyId, 1);
    EXPECT_EQ(spawned[1].enemyId, 2);
    EXPECT_EQ(spawned[1].frame, spawned[0].frame) << "one of each group per tick";
    EXPECT_EQ(spawned[2].enemyId, 1);
    EXPECT_EQ(spawned[3].enemyId, 2);
    EXPECT_EQ(spawned[3].frame, spawned[2].frame);
    EXPECT_GT(spawned[2].frame, spawned[0].frame);
}

TEST_F(EnemyWavesTest, AnEmptyGroupReleasesNothingAndIsDroppedAtTheNextTick) {
    Sheets({{{"1", "1"}}}, {"1,3,2"});
    Start();
    Frames(1);
    EnemyGenerator& generator = Generator(2);
    generator.Generate({1, 0, 3, 2, 1});
    generator.Generate({1, -2, 3, 2, 1});
    Frames(8);
    EXPECT_TRUE(generator.Pending().empty());
    EXPECT_TRUE(spawned.empty());
    // Through a wave: handed over (and logged) with its count of 0.
    Seconds(1.2f);
    EXPECT_TRUE(log.Contains("[ENEMY GENERATOR] Level=1,Wave=1,Spawn=2,Group=3,Enemy=1,Count=0"));
    EXPECT_TRUE(generator.Pending().empty());
    EXPECT_TRUE(spawned.empty());
}

TEST_F(EnemyWavesTest, AWaveIdOfZeroEndsTheLevelsWaves) {
    // Waves 1 and 2, then 0, then a wave 4 that never comes.
    Sheets({{{"1", "1"}, {"2", "1"}, {"0", "1"}, {"1", "1"}}, "1", "1"}, {"1,2,2", "2,2,2"});
    Start();
    Seconds(1.5f);
    EXPECT_EQ(HandOuts(), 1);
    Seconds(8.0f);
    EXPECT_EQ(HandOuts(), 2);
    EXPECT_EQ(level->WaveCounter(), 3) << "the counter stays at the 0";
    EXPECT_LT(level->WaveCountDown(), -6.0f) << "the countdown stays below zero";
    EXPECT_EQ(SkippedWaves(), 0);
}

TEST_F(EnemyWavesTest, AfterWaveTenTheRepeatingWaveComesEveryRepeatingTime) {
    LevelRow row;
    for (int n = 1; n <= 10; ++n)
        row.waves.emplace_back("1", "1");
    row.repeatingWave = "2";
    row.repeatingTime = "2";
    Sheets(row, {"1,3,2", "2,3,2"});  // empty groups: only the log lines count here
    Start();
    std::vector<std::pair<int, std::string>> handOuts;  // (frame, line)
    std::size_t seen = 0;
    while (frame < 15 * 60) {
        Frames(1);
        for (; seen < log.Entries().size(); ++seen) {
            if (log.Entries()[seen].message.starts_with("[ENEMY GENERATOR]"))
                handOuts.emplace_back(frame, log.Entries()[seen].message);
        }
    }
    ASSERT_EQ(handOuts.size(), 12u) << "waves 1 to 10, then 11 at about 12 s and 12 at about 14 s";
    for (std::size_t i = 0; i < handOuts.size(); ++i) {
        EXPECT_NE(handOuts[i].second.find(i < 10 ? ",Wave=1," : ",Wave=2,"), std::string::npos)
            << handOuts[i].second;
        if (i == 0)
            continue;
        const int gap = handOuts[i].first - handOuts[i - 1].first;
        const int expected = i < 10 ? 60 : 120;
        EXPECT_GE(gap, expected) << "wave " << i + 1;
        EXPECT_LE(gap, expected + 1) << "wave " << i + 1 << ": no overshoot carried, none lost";
    }
    EXPECT_EQ(level->WaveCounter(), 13);
}

TEST_F(EnemyWavesTest, WhilePausedTheCountdownStandsButGeneratorsKeepReleasing) {
    Sheets({{{"1", "1"}, {"1", "0.5"}}}, {"1,1,2"});
    Start();
    Seconds(1.1f);
    ASSERT_EQ(HandOuts(), 1);
    level->Pause(true);
    const float countDown = level->WaveCountDown();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(level->WaveCountDown(), countDown);
    EXPECT_EQ(level->WaveCounter(), 2);
    EXPECT_EQ(HandOuts(), 1) << "wave 2 would have come during the pause";
    EXPECT_EQ(spawned.size(), 3u) << "the handed group came out all the same";
    level->Pause(false);
    Seconds(0.6f);
    EXPECT_EQ(HandOuts(), 2);
}

TEST_F(EnemyWavesTest, EachReceivingGeneratorGetsTheGroupAndOneLogLine) {
    Sheets({{{"1", "1"}}}, {"1,1,1"});  // spawn 1 has two generators, spawn 2 one
    Start();
    Seconds(1.1f);
    EXPECT_EQ(log.Count("[ENEMY GENERATOR] Level=1,Wave=1,Spawn=1,Group=1,Enemy=1,Count=3"), 2);
    EXPECT_EQ(HandOuts(), 2);
    EXPECT_EQ(Generator(1, 0).Pending().size(), 1u);
    EXPECT_EQ(Generator(1, 1).Pending().size(), 1u);
    EXPECT_TRUE(Generator(2).Pending().empty());
    UntilReleased();
    ASSERT_EQ(spawned.size(), 6u);
    int atFirst = 0;
    for (const Spawned& s : spawned)
        atFirst += s.position == Generator(1, 0).GetTransform().GetPosition();
    EXPECT_EQ(atFirst, 3);
}

// A wave with a cell that cannot be read hands out nothing, not even its sound groups, logs
// once, and the schedule goes on to the next wave.
TEST_F(EnemyWavesTest, AnUnreadableWaveIsSkippedWholeOnceAndTheNextWaveComes) {
    struct Case {
        const char* what;
        std::string waveId;
        std::string wave;
    };
    const Case cases[] = {
        {"group of place 2 is no number", "5", "5,1,2,x,2"},
        {"spawn of place 3 is no number", "5", "5,1,2,2,2,1,?"},
        {"group of place 2 has no row", "5", "5,1,2,7,2"},
        {"count of the group of place 2 is no number", "5", "5,1,2,5,2"},
        {"the wave has no row", "6", "5,1,2"},
        {"the wave id is no number", "soon", "5,1,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (level)
            app.engine->DestroyImmediate(level->GetSceneObject());
        log.Clear();
        spawned.clear();
        Sheets({{{c.waveId, "1"}, {"1", "1"}}}, {c.wave, "1,4,2"});
        Start();
        Seconds(1.1f);
        EXPECT_EQ(HandOuts(), 0);
        EXPECT_EQ(level->WaveCounter(), 2) << "still advanced";
        EXPECT_EQ(level->PendingEnemies(), 0);
        Seconds(1.2f);
        EXPECT_EQ(SkippedWaves(), 1) << "logged once";
        EXPECT_EQ(HandOuts(), 1) << "wave 2 came";
        UntilReleased();
        EXPECT_EQ(spawned.size(), 2u);
    }
}

TEST_F(EnemyWavesTest, ABrokenEnemyRowMakesNoZombieButUsesUpItsCount) {
    Sheets({{{"1", "1"}}}, {"1,9,2,4,2"});  // two broken, two sound, side by side
    Start();
    Seconds(1.1f);
    UntilReleased();
    EXPECT_EQ(level->PendingEnemies(), 0);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0].enemyId, 1);
    EXPECT_EQ(spawned[1].enemyId, 1);
    EXPECT_EQ(EnemiesUnderLevel(), 2) << "nothing half made";
    EXPECT_EQ(log.Count("no enemy 9 comes out at spawn 2"), 2);
}

TEST_F(EnemyWavesTest, ANegativeTimeMeansNeverLikeAnEmptyOne) {
    Sheets({{{"1", "-1"}, {"1", "1"}}}, {"1,1,2"});
    Start();
    Seconds(5.0f);
    EXPECT_EQ(HandOuts(), 0);
    EXPECT_EQ(level->WaveCounter(), 1);
    EXPECT_GT(level->WaveCountDown(), 99990.0f);
}

}  // namespace
}  // namespace game
