#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/EnemyPrefabs.h"
#include "definitions/CSVStaticParser.h"
#include "units/Animator.h"
#include "units/Blocker.h"
#include "units/CharacterEnemy.h"
#include "units/CharacterWorld.h"
#include "units/Enemy.h"

namespace game {
namespace {

using unitstest::CharacterWorld;
using unitstest::kFrame;

// Enemy rows of the shipped sheet: 1 walker (any, speed 8, damage 5), 2 runner (player, 20, 4),
// 3 brute (tower, 6, 14), 4 wrecker (blocker, 10, 20).
constexpr int kWalker = 1;
constexpr int kRunner = 2;
constexpr int kBrute = 3;

// The three characters start on the base; the zombies are put where a test wants them.
class EnemyWorld : public CharacterWorld {
public:
    explicit EnemyWorld(const std::vector<std::string>& p_rows) : CharacterWorld(p_rows) {
        content::RegisterEnemyPrefabs(engine->GetResources());
    }
    // As the level spawns one: the holder under the level at the cell, its row, Initialize.
    CharacterEnemy* Spawn(int p_column, int p_row, int p_id) {
        platform::SceneObject* object = engine->GetResources().Instantiate(
            CharacterEnemy::kHolderPrefab, &level->GetSceneObject());
        object->GetTransform().SetPosition(
            GameCellAt(p_column, p_row).GetTransform().GetPosition());
        auto* enemy = object->GetComponent<CharacterEnemy>();
        enemy->DefinitionId = p_id;
        enemy->Initialize();
        return enemy;
    }
    Blocker* BlockerAt(int p_column, int p_row) {
        return level->SpawnBlocker(GameCellAt(p_column, p_row), 1);
    }
    // Frames until the zombie's target's hit points change; the number of frames, or -1.
    int FramesToNextHit(const ITargetable& p_target, int p_limit = 240) {
        const float before = p_target.HP();
        return FramesUntil([&] { return p_target.HP() != before; }, p_limit);
    }
};

// Row 0 first. The base at (3, 0): the characters are 7 steps from (7, 3).
const std::vector<std::string> kOpen = {
    "...B....",  //
    "........",  //
    "........",  //
    "........",
};

// Target choice --------------------------------------------------------------------------------

TEST(CharacterEnemyTest, InitializeReadsTheRowAndShowsItsModel) {
    EnemyWorld world(kOpen);
    CharacterEnemy* enemy = world.Spawn(7, 3, kWalker);
    EXPECT_EQ(enemy->MovementSpeed, 8 / 10.0f);
    EXPECT_EQ(enemy->HP(), 40.0f);
    EXPECT_EQ(enemy->MaxHP(), 40.0f);
    EXPECT_EQ(enemy->DMG, 5.0f);
    EXPECT_EQ(enemy->HitFX(), "HitBlood");
    EXPECT_NE(enemy->GetComponent<Enemy>(), nullptr);
    ASSERT_EQ(world.level->Enemies.size(), 1u);
    EXPECT_TRUE(world.level->Enemies[0].Is(enemy));
    ASSERT_EQ(enemy->AssetHolder->ChildCount(), 1);
    EXPECT_NE(enemy->AssetHolder->GetComponentInChildren<Animator>(), nullptr);
}

TEST(CharacterEnemyTest, PrimaryTargetIsMatchedExactly) {
    using T = CharacterEnemy::TargetTypeEnum;
    const std::pair<const char*, T> cases[] = {
        {"player", T::Character}, {"tower", T::Tower},  {"blocker", T::Blocker},
        {"any", T::Any},          {"", T::Any},         {"Player", T::Any},
        {"tower ", T::Any},       {"engineer", T::Any},
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ(CharacterEnemy::ToTargetType(text), type) << '"' << text << '"';
}

TEST(CharacterEnemyTest, WithNoTowerTheBruteFallsBackToAnyAndTakesTheLongestPath) {
    EnemyWorld world(kOpen);
    Blocker* near = world.BlockerAt(7, 1);  // 2 steps
    Blocker* far = world.BlockerAt(0, 0);   // 10 steps, the characters 7
    CharacterEnemy* brute = world.Spawn(7, 3, kBrute);
    ASSERT_TRUE(brute->FindTargetsWithType(CharacterEnemy::TargetTypeEnum::Tower).empty());
    const auto any = brute->FindTargetsWithType(CharacterEnemy::TargetTypeEnum::Any);
    ASSERT_EQ(any.size(), 5u);  // builder, carrier, engineer, then the blockers in their order
    EXPECT_TRUE(any[0].Target.Is(world.builder));
    EXPECT_TRUE(any[2].Target.Is(world.engineer));
    EXPECT_TRUE(any[3].Target.Is(near));
    EXPECT_EQ(any[0].PathLength, 7);
    EXPECT_EQ(any[3].PathLength, 2);

    ASSERT_TRUE(brute->FindTarget());
    EXPECT_EQ(brute->Target(), far);
}

TEST(CharacterEnemyTest, EqualPathsKeepTheEarlierCandidate) {
    EnemyWorld world(kOpen);
    world.BlockerAt(0, 3);  // 7 steps, as far as the characters
    CharacterEnemy* walker = world.Spawn(7, 3, kWalker);
    ASSERT_TRUE(walker->FindTarget());
    EXPECT_EQ(walker->Target(), world.builder);  // first of the three on the base, before blockers
}

TEST(CharacterEnemyTest, ACandidateOnTheZombiesOwnCellIsTakenWithAnEmptyPath) {
    EnemyWorld world(kOpen);
    CharacterEnemy* runner = world.Spawn(3, 0, kRunner);  // on the base with the characters
    const auto found = runner->FindTargetsWithType(CharacterEnemy::TargetTypeEnum::Character);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].PathLength, 0);
    // It finds the builder in its first step and hits it at once.
    const float hp = world.builder->HP();
    world.Frames(3);
    EXPECT_EQ(runner->Target(), world.builder);
    EXPECT_EQ(world.builder->HP(), hp - 2.0f);  // a runner's damage
}

TEST(CharacterEnemyTest, AWalledInTargetIsNoCandidateButItsWallsAre) {
    // The base in the corner, shut in by two blockers.
    EnemyWorld world({
        "B.......",  //
        "........",  //
        "........",
    });
    world.BlockerAt(1, 0);                   // 6 steps from (7, 0)
    Blocker* upper = world.BlockerAt(0, 1);  // 8 steps
    CharacterEnemy* runner = world.Spawn(7, 0, kRunner);
    EXPECT_TRUE(runner->FindTargetsWithType(CharacterEnemy::TargetTypeEnum::Character).empty());
    ASSERT_TRUE(runner->FindTarget());
    EXPECT_EQ(runner->Target(), upper);
}

TEST(CharacterEnemyTest, NothingReachableIsRetriedAfterASecond) {
    EnemyWorld world({
        "B..X...",  //
        "...X...",
    });
    CharacterEnemy* walker = world.Spawn(6, 0, kWalker);
    world.Frames(1);
    EXPECT_EQ(walker->Target(), nullptr);
    EXPECT_EQ(walker->State, CharacterEnemy::StateEnum::Idle);
    // The builder put on its side of the wall, with no layout change: seen at the next try.
    world.builder->GetTransform().SetPosition(world.GameCellAt(5, 1).GetTransform().GetPosition());
    const int frames = world.FramesUntil([&] { return walker->Target() != nullptr; }, 120);
    EXPECT_GE(frames, 58);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(walker->Target(), world.builder);
}

// Walking and hitting ---------------------------------------------------------------------------

TEST(CharacterEnemyTest, HitsAtOnceOnArrivalThenAboutOnceASecond) {
    EnemyWorld world(kOpen);
    CharacterEnemy* walker = world.Spawn(4, 0, kWalker);  // next to the base
    CharacterBuilder& builder = *world.builder;
    // The first frame finds the builder, the second sees it next to it, the third hits.
    EXPECT_EQ(world.FramesToNextHit(builder), 3);
    EXPECT_EQ(walker->State, CharacterEnemy::StateEnum::AttackingTarget);
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_ZOMBIE_ATTACK), 1);
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_PLAYER_DAMAGED), 1);
    for (int hit = 0; hit < 3; ++hit) {
        const int frames = world.FramesToNextHit(builder);
        EXPECT_GE(frames, 60);
        EXPECT_LE(frames, 62);
    }
    EXPECT_EQ(builder.HP(), 320.0f - 4 * 5.0f);
    // It faces the builder's cell, to its west.
    const glm::vec3 facing =
        walker->RotationPoint()->GetTransform().localRotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(facing.x, -1.0f, 1e-4f);
}

TEST(CharacterEnemyTest, ACharacterThatWalksAwayIsChasedAtTheNextHitTime) {
    EnemyWorld world(kOpen);
    CharacterEnemy* runner = world.Spawn(4, 0, kRunner);
    CharacterBuilder& builder = *world.builder;
    ASSERT_GE(world.FramesToNextHit(builder), 0);
    builder.MoveTo(world.CellAt(7, 3), false);
    world.FramesUntil([&] { return runner->State != CharacterEnemy::StateEnum::AttackingTarget; });
    EXPECT_EQ(runner->State, CharacterEnemy::StateEnum::OnPathToTarget);
    EXPECT_EQ(runner->Target(), &builder);
    // It catches up with it where it stopped and hits again.
    ASSERT_GE(world.FramesToNextHit(builder, 600), 0);
    EXPECT_EQ(world.Where(builder), Coordinates(7, 3));
    EXPECT_TRUE(runner->IsOnOrNextTo(builder.GetCurrentCell()));
}

TEST(CharacterEnemyTest, ATargetKilledByAnotherZombieSendsTheOthersIdle) {
    EnemyWorld world(kOpen);
    CharacterEnemy* killer = world.Spawn(4, 0, kRunner);
    CharacterEnemy* other = world.Spawn(2, 0, kRunner);
    CharacterBuilder& builder = *world.builder;
    builder.HP(1.5f);  // one hit of 2 kills it
    world.Frames(2);
    ASSERT_EQ(killer->Target(), &builder);
    ASSERT_EQ(other->Target(), &builder);
    ASSERT_EQ(other->State, CharacterEnemy::StateEnum::AttackingTarget);

    world.Frames(1);  // both hit in this frame; the first one kills
    EXPECT_TRUE(builder.IsKilled());
    EXPECT_EQ(builder.HP(), -0.5f);  // hit once only
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_ZOMBIE_ATTACK), 1);
    EXPECT_EQ(killer->State, CharacterEnemy::StateEnum::Idle);
    EXPECT_EQ(killer->Target(), nullptr);
    EXPECT_EQ(other->State, CharacterEnemy::StateEnum::Idle);
    EXPECT_EQ(other->Target(), &builder);  // dropped only at its next search
    // The other looks again at once, the killer a second later.
    world.Frames(1);
    EXPECT_EQ(other->Target(), world.carrier);
    EXPECT_EQ(killer->State, CharacterEnemy::StateEnum::Idle);
}

TEST(CharacterEnemyTest, ALayoutChangeStopsEveryZombieAndItChoosesAgainNextFrame) {
    EnemyWorld world(kOpen);
    CharacterEnemy* a = world.Spawn(7, 3, kWalker);
    CharacterEnemy* b = world.Spawn(7, 2, kWalker);
    world.Frames(10);
    ASSERT_TRUE(a->isMoving);
    ASSERT_EQ(a->Target(), world.builder);
    Blocker* blocker = world.BlockerAt(0, 2);  // farther than the base from both
    for (CharacterEnemy* enemy : {a, b}) {
        EXPECT_EQ(enemy->State, CharacterEnemy::StateEnum::Idle);
        EXPECT_FALSE(enemy->isMoving);
    }
    world.Frames(1);
    for (CharacterEnemy* enemy : {a, b}) {
        EXPECT_EQ(enemy->State, CharacterEnemy::StateEnum::OnPathToTarget);
        EXPECT_EQ(enemy->Target(), blocker);
        EXPECT_TRUE(enemy->isMoving);
    }
}

TEST(CharacterEnemyTest, BreaksABlockerAndLooksAgainASecondLater) {
    EnemyWorld world(kOpen);
    Blocker* blocker = world.BlockerAt(0, 3);
    platform::Handle<Blocker> handle(blocker);
    CharacterEnemy* wrecker = world.Spawn(1, 3, 4);  // blocker row, damage 20
    ASSERT_GE(world.FramesToNextHit(*blocker), 0);
    EXPECT_EQ(wrecker->Target(), blocker);
    world.FramesUntil([&] { return !handle.GetLive(); }, 300);
    ASSERT_FALSE(handle.GetLive());
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_ZOMBIE_ATTACK), 3);  // 60 hit points
    EXPECT_EQ(wrecker->State, CharacterEnemy::StateEnum::Idle);
    // The blocker's removal changed the layout: it looks again in its next step.
    world.Frames(1);
    EXPECT_EQ(wrecker->Target(), world.builder);
}

TEST(CharacterEnemyTest, ABadStateIsAnArgumentOutOfRange) {
    EnemyWorld world(kOpen);
    CharacterEnemy* walker = world.Spawn(7, 3, kWalker);
    walker->State = static_cast<CharacterEnemy::StateEnum>(7);
    EXPECT_THROW(walker->Update(), std::out_of_range);
}

// Death and broken rows -------------------------------------------------------------------------

TEST(CharacterEnemyTest, DeathLeavesEnemiesAtOnceAndTheObject1Point5SecondsLater) {
    EnemyWorld world(kOpen);
    CharacterEnemy* walker = world.Spawn(7, 3, kWalker);
    platform::Handle<CharacterEnemy> handle(walker);
    world.Frames(5);
    EXPECT_FALSE(walker->DoDamage(39.0f));
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_ZOMBIE_DAMAGED), 1);
    EXPECT_TRUE(walker->DoDamage(1.0f));
    EXPECT_TRUE(world.level->Enemies.empty());
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_ZOMBIE_KILLED), 1);
    EXPECT_FALSE(walker->isMoving);
    world.Frames(88);
    ASSERT_TRUE(handle);
    world.BlockerAt(0, 0);  // a layout change reaches a dying zombie harmlessly
    EXPECT_EQ(walker->State, CharacterEnemy::StateEnum::Idle);
    world.Frames(4);
    EXPECT_FALSE(handle);
    world.BlockerAt(0, 1);  // and none once it is gone
}

TEST(CharacterEnemyTest, ARowThatCannotMakeAZombieIsNamedAndSpawnsNothing) {
    EnemyWorld world(kOpen);
    Definition sheet("Enemy");
    sheet.Load(CSVStaticParser::ParseCSV(
        "ID,Enemy Speed,Enemy Health,Enemy Damage,Model,HitFX,Primary Target\n"
        "1,8,40.0,5.0,ZombieWalker,HitBlood,any\n"
        "2,fast,40.0,5.0,ZombieWalker,HitBlood,any\n"
        "3,1.5,40.0,5.0,ZombieWalker,HitBlood,any\n"
        "4,8, ,5.0,ZombieWalker,HitBlood,any\n"
        "5,8,40.0,lots,ZombieWalker,HitBlood,any\n"
        "6,8,40.0\n"
        "7,8,40.0,5.0,NoSuchModel,HitBlood,any\n"));
    const std::pair<int, const char*> cases[] = {
        {2, "column \"Enemy Speed\": \"fast\" is not an integer"},
        {3, "column \"Enemy Speed\": \"1.5\" is not an integer"},
        {4, "column \"Enemy Health\": \" \" is not a decimal number"},
        {5, "column \"Enemy Damage\": \"lots\" is not a decimal number"},
        {6, "column \"Enemy Damage\": no value"},
        {9, "row 9: no such row"},
    };
    for (const auto& [id, text] : cases) {
        const auto problem = CharacterEnemy::FindDefinitionProblem(sheet, id);
        ASSERT_TRUE(problem) << id;
        EXPECT_NE(problem->find(text), std::string::npos) << *problem;
    }
    EXPECT_FALSE(CharacterEnemy::FindDefinitionProblem(sheet, 1));
    EXPECT_FALSE(CharacterEnemy::FindDefinitionProblem(sheet, 7));  // no model is no problem

    world.Frames(10);  // the application's start-up reads the shipped sheets again
    world.definitions->Enemy = sheet;
    {
        platform::LogCapture log;
        CharacterEnemy* broken = world.Spawn(7, 3, 2);
        platform::Handle<CharacterEnemy> handle(broken);
        EXPECT_TRUE(log.Contains("\"fast\" is not an integer; the zombie leaves the level"));
        EXPECT_TRUE(world.level->Enemies.empty());
        world.Frames(1);
        EXPECT_FALSE(handle);
        CharacterEnemy* bare = world.Spawn(7, 3, 7);
        EXPECT_TRUE(log.Contains("no model \"Characters/NoSuchModel\""));
        EXPECT_TRUE(bare->AssetHolder->ChildCount() == 0);
        EXPECT_EQ(world.level->Enemies.size(), 1u);
    }
}

}  // namespace
}  // namespace game
