// The cell buckets of the level's zombies against the plain walk of the Enemies list, on random
// scenes where zombies move, spawn, die and leave the list in the middle of a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "level/LevelTestApp.h"
#include "units/EnemyCellIndex.h"
#include "units/TestZombie.h"
#include "units/Tower.h"

namespace game {
namespace {

using leveltest::LevelTestApp;
using unitstest::AddZombie;
using unitstest::TestZombie;

// Steps every listed zombie by up to p_step on x and z: two of these in a frame keep each
// zombie's walk within one cell of where the buckets saw it.
class Stirrer : public platform::Component {
public:
    void Update() override {
        Level* level = home.Get();
        if (!level)
            return;
        std::uniform_real_distribution<float> step(-0.3f, 0.3f);
        for (const auto& handle : level->Enemies) {
            if (CharacterEnemy* enemy = handle.GetLive()) {
                platform::Transform& t = enemy->GetTransform();
                t.SetPosition(t.GetPosition() + glm::vec3(step(random), 0.0f, step(random)));
            }
        }
    }
    platform::Handle<Level> home;
    std::mt19937 random{7};
};

// Adds zombies at random places, kills some, takes some off the list without killing them and,
// now and then, swaps two entries of the list.
class Churn : public platform::Component {
public:
    void Update() override {
        Level* level = home.Get();
        if (!level)
            return;
        const float w = static_cast<float>(level->Width);
        const float h = static_cast<float>(level->Height);
        std::uniform_real_distribution<float> x(-2.0f, w + 1.0f), z(-2.0f, h + 1.0f);
        std::uniform_int_distribution<int> count(0, spawnMost);
        for (int i = count(random); i > 0; --i)
            AddZombie(*level, x(random), z(random), 12.0f);
        std::uniform_real_distribution<float> chance(0.0f, 1.0f);
        auto& list = level->Enemies;
        if (list.empty())
            return;
        std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
        if (chance(random) < killChance) {
            if (CharacterEnemy* enemy = list[pick(random)].GetLive(); enemy && !enemy->IsKilled())
                kills += enemy->DoDamage(1e6f);
        }
        if (!list.empty() && chance(random) < leaveChance)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(pick(random) % list.size()));
        if (list.size() > 1 && chance(random) < swapChance)
            std::swap(list[pick(random) % list.size()], list[pick(random) % list.size()]);
    }
    platform::Handle<Level> home;
    std::mt19937 random{11};
    int spawnMost = 3;
    int kills = 0;
    float killChance = 0.5f, leaveChance = 0.2f, swapChance = 0.0f;
};

struct Tally {
    int questions = 0, found = 0, mismatches = 0;
    std::string firstMismatch;
};

// Asks the index and the plain walk the same questions and counts where they differ.
class Probe : public platform::Component {
public:
    void Update() override {
        Level* level = home.Get();
        if (!level)
            return;
        EnemyCellIndex& index = EnemyCellIndex::Of(*level);
        std::uniform_int_distribution<int> column(-2, level->Width + 1), row(-2, level->Height + 1);
        const float radii[] = {0.0f,  1.0f,  2.0f,
                               2.5f,  3.0f,  6.0f,
                               40.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
        for (float radius : radii) {
            const Coordinates cell(column(random), row(random));
            Compare(index.FindFirstInRange(cell, radius),
                    EnemyCellIndex::ScanFirstInRange(*level, cell, radius),
                    "range at " + cell.ToString() + " r " + std::to_string(radius));
        }
        // Points near zombies (some inside their boxes) and anywhere.
        std::uniform_real_distribution<float> near(-0.5f, 0.5f), height(-0.2f, 2.0f);
        std::uniform_real_distribution<float> x(-3.0f, level->Width + 3.0f);
        std::uniform_real_distribution<float> z(-3.0f, level->Height + 3.0f);
        for (int i = 0; i < 12; ++i) {
            glm::vec3 point(x(random), height(random), z(random));
            if (i % 3 != 0 && !level->Enemies.empty()) {
                std::uniform_int_distribution<std::size_t> pick(0, level->Enemies.size() - 1);
                if (CharacterEnemy* enemy = level->Enemies[pick(random)].Get())
                    point = enemy->GetTransform().GetPosition() +
                            glm::vec3(near(random), height(random), near(random));
            }
            Compare(index.FindFirstHit(point), EnemyCellIndex::ScanFirstHit(*level, point),
                    "hit at " + std::to_string(point.x) + ", " + std::to_string(point.z));
        }
    }
    void Compare(const CharacterEnemy* p_index, const CharacterEnemy* p_scan,
                 const std::string& p_what) {
        ++tally->questions;
        tally->found += p_scan != nullptr;
        if (p_index != p_scan) {
            if (tally->mismatches++ == 0)
                tally->firstMismatch =
                    p_what + " in frame " + std::to_string(GetEngine().GetTime().frameCount);
        }
    }
    platform::Handle<Level> home;
    std::shared_ptr<Tally> tally;
    std::mt19937 random{3};
};

// A 24 x 16 level of open ground, for zombies placed by hand.
class EnemyCellIndexTest : public testing::Test {
protected:
    EnemyCellIndexTest() { level = &Field("Field"); }
    Level& Field(const std::string& p_name) {
        std::vector<std::string> rows(16, std::string(24, '.'));
        rows[15][0] = 'B';
        app.RegisterMap(p_name, rows);
        return app.Generate(p_name);
    }
    template <class T>
    T& Add(const char* p_name) {
        auto& component = level->GetSceneObject().CreateChild(p_name).AddComponent<T>();
        component.home = level;
        return component;
    }
    // In hierarchy order: a probe, zombies, a stirrer, churn, a probe, zombies, a stirrer, a
    // probe.
    std::shared_ptr<Tally> Scene(int p_zombies, float p_swapChance) {
        auto tally = std::make_shared<Tally>();
        std::mt19937 random(5);
        std::uniform_real_distribution<float> x(-2.0f, 25.0f), z(-2.0f, 17.0f);
        auto probe = [&](unsigned p_seed) {
            Probe& p = Add<Probe>("Probe");
            p.tally = tally;
            p.random.seed(p_seed);
        };
        probe(1);
        for (int i = 0; i < p_zombies / 2; ++i)
            AddZombie(*level, x(random), z(random), 12.0f);
        Add<Stirrer>("Stirrer");
        Add<Churn>("Churn").swapChance = p_swapChance;
        probe(2);
        for (int i = 0; i < p_zombies / 2; ++i)
            AddZombie(*level, x(random), z(random), 12.0f);
        Add<Stirrer>("Stirrer").random.seed(9);
        probe(3);
        return tally;
    }

    LevelTestApp app;
    Level* level = nullptr;
};

TEST_F(EnemyCellIndexTest, TheBucketsAnswerAsTheWalkOfTheListThroughAFrameOfChanges) {
    struct Case {
        const char* what;
        int zombies;
        float swapChance;
    };
    for (Case c : {Case{"crowd", 600, 0.0f}, Case{"reordered now and then", 200, 0.3f}}) {
        SCOPED_TRACE(c.what);
        level = &Field(c.what);
        std::shared_ptr<Tally> tally = Scene(c.zombies, c.swapChance);
        app.engine->RunFrames(90);
        EXPECT_EQ(tally->mismatches, 0) << tally->firstMismatch;
        EXPECT_GT(tally->questions, 90 * 3 * 20);
        EXPECT_GT(tally->found, tally->questions / 5) << "the questions mostly find someone";
        level->GetSceneObject().Destroy();
    }
}

TEST_F(EnemyCellIndexTest, AZombieAddedAfterTheBucketsWereMadeIsFoundInListOrder) {
    EnemyCellIndex& index = EnemyCellIndex::Of(*level);
    TestZombie& early = AddZombie(*level, 10, 10);
    app.engine->RunFrames(1);
    EXPECT_EQ(index.FindFirstInRange({3, 3}, 1.0f), nullptr);  // the buckets of this frame
    TestZombie& late = AddZombie(*level, 3, 4);
    EXPECT_EQ(index.FindFirstInRange({3, 3}, 1.0f), &late);
    EXPECT_EQ(index.FindFirstHit({3.5f, 0.5f, 4.5f}), &late);
    // Left the list: no longer found, though still alive.
    level->Enemies.erase(level->Enemies.begin());
    EXPECT_EQ(index.FindFirstInRange({10, 10}, 0.0f), nullptr);
    EXPECT_FALSE(early.IsKilled());
}

// The towers' own shots and hits: the same run with and without the buckets, frame by frame.
TEST(EnemyCellIndexTowersTest, TowersShootAndHitTheSameWithAndWithoutBuckets) {
    struct Run {
        std::vector<std::string> frames;  // per frame: every zombie's hit points, every aim
        int shots = 0, kills = 0;         // kills by the towers' missiles
    };
    auto play = [](bool p_buckets) {
        LevelTestApp app;
        std::vector<std::string> rows(14, std::string(20, '.'));
        rows[13][0] = 'B';
        for (auto [c, r] : {std::pair{3, 3}, {10, 3}, {16, 4}, {4, 9}, {11, 10}, {17, 11}})
            rows[13 - r][c] = 'T';
        app.RegisterMap("Towers", rows);
        Level& level = app.Generate("Towers");
        EnemyCellIndex::Of(level).UseBuckets = p_buckets;
        std::vector<platform::Handle<TestZombie>> zombies;
        std::mt19937 random(21);
        std::uniform_real_distribution<float> x(-1.0f, 20.0f), z(-1.0f, 14.0f);
        int id = 1;
        for (const auto& slot : level.TowerSlots)
            level.SpawnTower(*slot, id++ % 4 + 1);
        // Between the towers' updates: some towers see the zombies after these changed them.
        auto& stir =
            level.Towers[2]->GetSceneObject().CreateChild("Stirrer").AddComponent<Stirrer>();
        stir.home = &level;
        for (int i = 0; i < 250; ++i)
            zombies.emplace_back(&AddZombie(level, x(random), z(random), 8.0f));
        auto& churn = level.Towers[4]->GetSceneObject().CreateChild("Churn").AddComponent<Churn>();
        churn.home = &level;
        churn.killChance = 0.02f;
        churn.leaveChance = 0.02f;
        Run run;
        for (int frame = 0; frame < 360; ++frame) {
            app.engine->RunFrames(1);
            std::string line;
            for (const auto& zombie : zombies)
                line += zombie ? std::to_string(zombie->HP()) + " " : "- ";
            for (const auto& tower : level.Towers) {
                const glm::vec3 f = tower->Asset->GetTransform().Forward();
                line += "| " + std::to_string(f.x) + "," + std::to_string(f.z) + " " +
                        std::to_string(tower->Missiles().size());
            }
            run.frames.push_back(std::move(line));
        }
        for (const std::string& sound : app.sounds->played) {
            run.shots += sound == LevelSounds::SOUND_TOWER_ATTACK;
            run.kills += sound == LevelSounds::SOUND_ZOMBIE_KILLED;
        }
        run.kills -= churn.kills;
        return run;
    };
    const Run scan = play(false);
    const Run buckets = play(true);
    ASSERT_EQ(scan.frames.size(), buckets.frames.size());
    for (std::size_t i = 0; i < scan.frames.size(); ++i)
        ASSERT_EQ(scan.frames[i], buckets.frames[i]) << "frame " << i;
    EXPECT_EQ(scan.shots, buckets.shots);
    EXPECT_GT(scan.shots, 30);
    EXPECT_GT(scan.kills, 15) << "zombies die to missiles, and leave the list, mid-frame";
}

}  // namespace
}  // namespace game
