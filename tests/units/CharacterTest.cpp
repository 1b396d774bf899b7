/*
 * Checks characters by giving them orders in a generated level and reading back their state: stats
 * from the sheet, damage and death, animator parameters, passable cells, facing, walking and
 * pausing. Orders such as MoveTo or Kill are given directly, then frames of 1/60 s are run until
 * the effect can be seen, so expected times appear as frame counts. CharacterTest holds a fresh
 * level for a test, and TraversabilityTest reuses it with one cell rule at a time.
 * CharacterOffsetTest needs only a bare engine, and TileSizeWalkTest builds its own level because
 * the tile size varies.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "units/Animator.h"
#include "units/CharacterOffset.h"
#include "units/CharacterWorld.h"
#include "units/Particles.h"

namespace game {
namespace {

using unitstest::CharacterWorld;

// Yaw of a rotation about the vertical axis, in degrees in (-180, 180].
float YawOf(const glm::quat& p_rotation) {
    // Turning +z gives the facing. atan2 takes x first, so that 0 is north (+z) and 90 is east
    // (+x): a facing of (1, 0, 0) gives atan2(1, 0), a quarter turn.
    const glm::vec3 forward = p_rotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// A 6 x 5 field: the base at (0, 0), a tower slot at (3, 2), supplies at (4, 4), gas at (5, 0)
// and an obstacle at (2, 2).
const std::vector<std::string> kField = {
    "B....G",  //
    "......",  //
    "..XT..",  //
    "......",  //
    "....S.",
};

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() : world(kField) {}
    CharacterWorld world;
};

// No definition is set on this component, so these are the defaults of the class itself.
TEST_F(CharacterTest, AFreshCharacterHasOneHundredHitPoints) {
    auto& object = world.engine->CreateObject("Bare");
    auto& character = object.AddComponent<Character>();
    EXPECT_EQ(character.HP(), 100.0f);
    EXPECT_EQ(character.MaxHP(), 100.0f);
    EXPECT_FALSE(character.IsKilled());
    EXPECT_TRUE(character.HitFX().empty());
}

TEST_F(CharacterTest, PlayableCharactersReadTheirRowsAndJoinTheTargets) {
    // Character sheet: engineer 300 hp, speed 30; builder 320, 30; carrier 260, 22, carrying 10.
    EXPECT_EQ(world.engineer->DefinitionId, 1);
    EXPECT_EQ(world.engineer->MaxHP(), 300.0f);
    EXPECT_EQ(world.engineer->HP(), 300.0f);
    // The sheet holds speeds in tenths: 30 becomes 3.0 and the carrier's 22 becomes 2.2. The
    // comparison allows for rounding, as 2.2 has no exact binary form.
    EXPECT_FLOAT_EQ(world.engineer->MovementSpeed, 3.0f);
    EXPECT_EQ(world.builder->MaxHP(), 320.0f);
    EXPECT_FLOAT_EQ(world.carrier->MovementSpeed, 2.2f);
    EXPECT_EQ(world.carrier->CarryCapacity, 10);
    EXPECT_EQ(world.carrier->HitFX(), "HitBlood");
    int characters = 0;
    // The group can hold targets of other kinds, so the cast counts just the playable characters.
    world.engine->GetGroup<ITargetable>().ForEach([&](ITargetable& p_target) {
        characters += dynamic_cast<PlayableCharacter*>(&p_target) != nullptr;
    });
    EXPECT_EQ(characters, 3);
}

TEST_F(CharacterTest, AStatThatDoesNotParseIsLoggedAndKept) {
    auto& object = world.engine->CreateObject("Odd");
    auto& engineer = object.AddComponent<CharacterEngineer>();
    platform::LogCapture log;
    engineer.SetDefinition(99);  // no such row: every cell reads empty
    EXPECT_EQ(engineer.DefinitionId, 99);
    // A failed parse leaves the stat at its value from before the call, here the default 100,
    // although DefinitionId has already taken the new id.
    EXPECT_EQ(engineer.MaxHP(), 100.0f);
    EXPECT_EQ(engineer.MovementSpeed, 0.0f);
    EXPECT_FALSE(log.Entries().empty());
}

TEST_F(CharacterTest, DamageToExactlyZeroKillsWithTheKilledSound) {
    CharacterEngineer& engineer = *world.engineer;
    // DoDamage returns whether the hit killed. 300 - 200 leaves 100, so the second hit of 100
    // lands on exactly 0, the boundary that must count as death.
    EXPECT_FALSE(engineer.DoDamage(200.0f));
    EXPECT_EQ(engineer.HP(), 100.0f);
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_PLAYER_DAMAGED), 1);
    // The hit effect of the Character sheet ("HitBlood"), under the character.
    const auto effects = engineer.GetSceneObject().GetComponentsInChildren<Particles>();
    EXPECT_EQ(effects.size(), 1u);

    EXPECT_TRUE(engineer.DoDamage(100.0f));
    EXPECT_EQ(engineer.HP(), 0.0f);
    EXPECT_TRUE(engineer.IsKilled());
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_PLAYER_KILLED), 1);
    // Still 1 from the first hit: a killing hit plays the killed sound in place of the damaged
    // one.
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_PLAYER_DAMAGED), 1);
}

TEST_F(CharacterTest, KillStopsTheWalkPlaysDeathAndEndsOneAndAHalfSecondsLater) {
    CharacterCarrier& carrier = *world.carrier;
    carrier.MoveTo(world.CellAt(0, 4), false);
    world.Frames(3);
    ASSERT_TRUE(carrier.isMoving);
    carrier.Kill();
    EXPECT_FALSE(carrier.isMoving);
    Animator* animator = carrier.GetAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool(Animator::kDeath));
    EXPECT_EQ(animator->GetFloat(Animator::kSpeed), 0.0f);

    // The level fails 1.5 s later: before, it still runs.
    world.Frames(89);
    EXPECT_FALSE(world.level->IsPaused());
    // The 89 frames above are about 1.483 s and these two bring it to 91, about 1.517 s, so the
    // 1.5 s limit falls between the two checks.
    world.Frames(2);
    EXPECT_TRUE(world.level->IsPaused());
    EXPECT_EQ(world.scene->GetOutcome(), LevelSceneBehaviour::Outcome::Lost);
    // It has left the level's list, and no longer follows the pause as the others do.
    for (const auto& handle : world.level->PlayableCharacters)
        EXPECT_NE(handle.Get(), &carrier);
    EXPECT_EQ(world.level->PlayableCharacters.size(), 2u);
    EXPECT_TRUE(world.engineer->Pause);
    EXPECT_FALSE(carrier.Pause);
}

TEST_F(CharacterTest, AnimationsSetTheirParametersInTheTable) {
    CharacterBuilder& builder = *world.builder;
    Animator& animator = *builder.GetAnimator();
    // The order of the animations matters: Build sets the weapon type to 12, so that Idle can be
    // seen to leave it and Walk to clear it. Attack then sets it again for Death to clear.
    builder.PlayAnimation(Character::AnimationsEnum::Build);
    EXPECT_EQ(animator.GetFloat(Animator::kSpeed), 0.0f);
    EXPECT_EQ(animator.GetInteger(Animator::kWeaponType), 12);
    EXPECT_EQ(animator.GetInteger(Animator::kMeleeType), 0);
    // Idle only stops: the weapon stays.
    builder.PlayAnimation(Character::AnimationsEnum::Idle);
    EXPECT_EQ(animator.GetInteger(Animator::kWeaponType), 12);
    builder.PlayAnimation(Character::AnimationsEnum::Walk);
    EXPECT_EQ(animator.GetInteger(Animator::kWeaponType), 0);
    EXPECT_EQ(animator.GetFloat(Animator::kSpeed), builder.MovementSpeed);
    builder.PlayAnimation(Character::AnimationsEnum::Attack);
    EXPECT_EQ(animator.GetInteger(Animator::kWeaponType), 12);
    EXPECT_FALSE(animator.GetBool(Animator::kDeath));
    builder.PlayAnimation(Character::AnimationsEnum::Death);
    EXPECT_TRUE(animator.GetBool(Animator::kDeath));
    EXPECT_EQ(animator.GetInteger(Animator::kWeaponType), 0);

    // EXPECT_THROW cannot look at the message, hence the try block. FAIL is reached only when the
    // call does not throw.
    try {
        builder.PlayAnimation(static_cast<Character::AnimationsEnum>(5));
        FAIL() << "no error for an animation outside the enumeration";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("animation"), std::string::npos);
    }
}

TEST_F(CharacterTest, WithoutAnAnimatorPlayAnimationDoesNothing) {
    auto& object = world.engine->CreateObject("NoModel");
    auto& character = object.AddComponent<Character>();
    character.PlayAnimation(Character::AnimationsEnum::Walk);
    EXPECT_EQ(character.GetAnimator(), nullptr);
    // The value is checked even with no animator to set, so a bad animation is an error on a
    // character without a model too.
    EXPECT_THROW(character.PlayAnimation(static_cast<Character::AnimationsEnum>(-1)),
                 std::out_of_range);
}

// One row of the table below: the type given to a cell and whether a character may cross it on the
// way elsewhere. builtTower is read only when the type is Tower.
struct CellRule {
    GameCell::CellTypeEnum type;
    bool builtTower;
    bool traversable;
};

class TraversabilityTest : public CharacterTest, public ::testing::WithParamInterface<CellRule> {};

TEST_P(TraversabilityTest, CellTypesDecideUnlessTheCellIsThePathTarget) {
    CharacterEngineer& engineer = *world.engineer;
    GameCell& cell = world.GameCellAt(1, 1);
    cell.CellType = GetParam().type;
    // Cell (1, 1) is free land, so it borrows the tower of the slot at (3, 2) to have an IsBuilt
    // that can be set.
    if (GetParam().type == GameCell::CellTypeEnum::Tower) {
        cell.Tower = world.GameCellAt(3, 2).Tower;
        cell.Tower->IsBuilt = GetParam().builtTower;
    }
    EXPECT_EQ(engineer.IsCellTraversable(*cell.Cell()), GetParam().traversable);

    // Heading for it, any of them may be entered, but still not a taken cell.
    engineer.FindPath(world.level->CellGrid()->Cells(), cell.Cell());
    EXPECT_TRUE(engineer.IsCellTraversable(*cell.Cell()));
    cell.Cell()->IsTaken = true;
    EXPECT_FALSE(engineer.IsCellTraversable(*cell.Cell()));
}

// Tower is listed twice because IsBuilt decides for it: an empty slot can be crossed, a built
// tower cannot.
INSTANTIATE_TEST_SUITE_P(CellTypes, TraversabilityTest,
                         ::testing::Values(CellRule{GameCell::CellTypeEnum::Walkable, false, true},
                                           CellRule{GameCell::CellTypeEnum::SpawnPoint, false,
                                                    true},
                                           CellRule{GameCell::CellTypeEnum::Tower, false, true},
                                           CellRule{GameCell::CellTypeEnum::Tower, true, false},
                                           CellRule{GameCell::CellTypeEnum::Resource, false, false},
                                           CellRule{GameCell::CellTypeEnum::Blocker, false, false},
                                           CellRule{GameCell::CellTypeEnum::Water, false, false}));

TEST_F(CharacterTest, OnOrNextToCountsTheSameCellAndOrthogonalNeighboursOnly) {
    struct Case {
        int ax, ay, bx, by;
        bool expected;
    };
    // The rule amounts to |dx| + |dy| <= 1: from (2, 2), the cell (3, 2) is 1 away and counts,
    // while the diagonal (3, 3) and the straight (4, 2) are both 2 away and do not.
    const Case cases[] = {
        {2, 2, 2, 2, true},  {2, 2, 3, 2, true},  {2, 2, 1, 2, true},
        {2, 2, 2, 3, true},  {2, 2, 2, 1, true},  {2, 2, 3, 3, false},
        {2, 2, 1, 1, false}, {2, 2, 4, 2, false}, {2, 2, 2, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Character::IsOnOrNextTo(world.CellAt(c.ax, c.ay), world.CellAt(c.bx, c.by)),
                  c.expected)
            << "(" << c.ax << ", " << c.ay << ") and (" << c.bx << ", " << c.by << ")";
    }
    EXPECT_FALSE(Character::IsOnOrNextTo(world.CellAt(0, 0), nullptr));
}

TEST_F(CharacterTest, RotationFollowsTheXRuleFirstThenTheRows) {
    CharacterEngineer& engineer = *world.engineer;
    platform::SceneObject& point = *engineer.RotationPoint();
    ASSERT_NE(point.GetComponent<CharacterOffset>(), nullptr);
    struct Case {
        int tx, ty;
        float yaw;
    };
    // From (2, 2): east 90, west -90, north 0, south 180; a diagonal takes the x rule.
    const Case cases[] = {{3, 2, 90}, {1, 2, -90}, {2, 3, 0}, {2, 1, 180}, {3, 3, 90}, {1, 0, -90}};
    for (const Case& c : cases) {
        engineer.RotateToCell(world.CellAt(2, 2), world.CellAt(c.tx, c.ty));
        // South may come out as 180 or -180, which are the same facing, so only the sizes are
        // compared here. The sign is checked below for east and west, where it matters.
        EXPECT_NEAR(std::abs(YawOf(point.GetTransform().localRotation)), std::abs(c.yaw), 1e-3f)
            << "toward (" << c.tx << ", " << c.ty << ")";
        if (c.yaw != 180.0f && c.yaw != 0.0f) {
            EXPECT_GT(YawOf(point.GetTransform().localRotation) * c.yaw, 0.0f);
        }
    }
    // The last case left the point at -90, so a call that reset it to 0 would show. The same cell
    // and a null cell give no direction and must keep the facing.
    const glm::quat before = point.GetTransform().localRotation;
    engineer.RotateToCell(world.CellAt(2, 2), world.CellAt(2, 2));
    engineer.RotateToCell(world.CellAt(2, 2), nullptr);
    EXPECT_EQ(point.GetTransform().localRotation, before);
}

TEST_F(CharacterTest, NextToTargetStopsBeforeItButStepsOntoItFromNextDoor) {
    CharacterBuilder& builder = *world.builder;
    // From the base (0, 0) to (0, 2): the path is (0, 2), (0, 1); it stops on (0, 1).
    builder.MoveTo(world.CellAt(0, 2), true);
    // FramesUntil tests its condition before it runs a frame, so this wait relies on MoveTo
    // setting isMoving at once. Otherwise it would end after 0 frames with the builder still on
    // the base.
    world.FramesUntil([&] { return !builder.isMoving; });
    EXPECT_EQ(world.Where(builder), Coordinates(0, 1));
    // Now next door: the one-cell path takes it onto the target.
    builder.MoveTo(world.CellAt(0, 2), true);
    world.FramesUntil([&] { return !builder.isMoving; });
    EXPECT_EQ(world.Where(builder), Coordinates(0, 2));
    // Characters never take cells.
    EXPECT_FALSE(world.CellAt(0, 2)->IsTaken);
}

TEST_F(CharacterTest, WalkingFacesEachNextCell) {
    CharacterCarrier& carrier = *world.carrier;
    carrier.MoveTo(world.CellAt(2, 0), false);  // east along row 0
    world.Frames(2);
    EXPECT_NEAR(YawOf(carrier.RotationPoint()->GetTransform().localRotation), 90.0f, 1e-3f);
    // The carrier must stand on (2, 0) before the next order, so that its path to (2, 1) is a
    // single step north.
    world.FramesUntil([&] { return !carrier.isMoving; });
    carrier.MoveTo(world.CellAt(2, 1), false);  // then north
    world.Frames(2);
    EXPECT_NEAR(YawOf(carrier.RotationPoint()->GetTransform().localRotation), 0.0f, 1e-3f);
}

TEST_F(CharacterTest, ThePausedLevelHoldsTheWalk) {
    CharacterEngineer& engineer = *world.engineer;
    engineer.MoveTo(world.CellAt(0, 3), false);
    world.Frames(2);
    world.level->Pause(true);
    EXPECT_TRUE(engineer.Pause);
    // The comparison with this position is exact: a paused walk may not creep at all in 30 frames.
    // After Pause(false) the walk goes on without a new MoveTo.
    const glm::vec3 held = engineer.GetTransform().GetPosition();
    world.Frames(30);
    EXPECT_EQ(engineer.GetTransform().GetPosition(), held);
    world.level->Pause(false);
    world.Frames(1);
    EXPECT_NE(engineer.GetTransform().GetPosition(), held);
}

TEST(CharacterOffsetTest, RandomOffsetMovesTheModelWithinItsCellOnlyWhenSet) {
    platform::Engine engine;
    auto& still = engine.CreateObject("Still").AddComponent<CharacterOffset>();
    auto& spread = engine.CreateObject("Spread").AddComponent<CharacterOffset>();
    spread.RandomOffset = true;
    engine.RunFrames(1);
    EXPECT_EQ(still.GetTransform().localPosition, glm::vec3(0.0f));
    const glm::vec3 p = spread.GetTransform().localPosition;
    EXPECT_NE(p, glm::vec3(0.0f));
    // The model may shift along the ground but not up or down. The limit holds for x and z
    // separately, so a diagonal shift can be longer than kMaxOffset.
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_LE(std::abs(p.x), CharacterOffset::kMaxOffset);
    EXPECT_LE(std::abs(p.z), CharacterOffset::kMaxOffset);
}

// The grid scaled by any tile size: a character's walk ends on the cell it aims at.
class TileSizeWalkTest : public ::testing::TestWithParam<glm::vec3> {};

TEST_P(TileSizeWalkTest, WalkEndsOnTheTargetCell) {
    CharacterWorld world(kField, GetParam());
    CharacterCarrier& carrier = *world.carrier;
    carrier.MoveTo(world.CellAt(5, 3), false);
    // FramesUntil gives -1 when its limit runs out, so a walk that never ends stops the test here,
    // before the position is looked at.
    ASSERT_GE(world.FramesUntil([&] { return !carrier.isMoving; }), 0);
    EXPECT_EQ(world.Where(carrier), Coordinates(5, 3));
    const glm::vec3 cell = world.CellAt(5, 3)->GetTransform().GetPosition();
    // The coordinates alone would accept a stop anywhere within the tile, so the position is
    // compared too, on the two ground axes.
    EXPECT_NEAR(carrier.GetTransform().GetPosition().x, cell.x, 1e-4f);
    EXPECT_NEAR(carrier.GetTransform().GetPosition().z, cell.z, 1e-4f);
}

// The 0.75 by 1.5 tile has unequal sides, which would show x and z being swapped or one scale
// being used for both.
INSTANTIATE_TEST_SUITE_P(Sizes, TileSizeWalkTest,
                         ::testing::Values(glm::vec3(1, 1, 1), glm::vec3(2, 1, 2),
                                           glm::vec3(0.75f, 1, 1.5f), glm::vec3(3.5f, 2, 3.5f)));

}  // namespace
}  // namespace game
