/*
 * Drives an engineer, a builder and a carrier through whole jobs in a small level and checks their
 * states, timers, events and sounds. A command sends the character along a path, a timer runs at
 * the target, the result appears on the cell or in a currency, and the character walks home and
 * becomes idle. The tests wait for a state where the walking time does not matter and count frames
 * where a working time does. The last tests interrupt this cycle with pauses, deaths, a lost or
 * won level and unloading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "units/Blocker.h"
#include "units/CharacterWorld.h"

namespace game {
namespace {

using unitstest::CharacterWorld;

// Row 0 at the top of the list. The base at (0, 0); tower slots at (1, 0), next to the base,
// and at (4, 2); a walled-in slot at (4, 4); gas at (0, 2) and supplies at (5, 0).
const std::vector<std::string> kField = {
    "BT...S",  //
    "......",  //
    "G...T.",  //
    "....X.",  //
    "...XTX",
};

class PlayableCharactersTest : public ::testing::Test {
protected:
    PlayableCharactersTest() : world(kField) {
        // Both lists keep the events in the order they were raised, so a test can check who raised
        // one, for which cell and how often.
        world.level->OnBuildStarted.Add(*world.level,
                                        [this](PlayableCharacter& p_c, GameCell& p_cell) {
                                            started.push_back({&p_c, &p_cell});
                                        });
        world.level->OnBuildEnded.Add(*world.level,
                                      [this](PlayableCharacter& p_c, GameCell& p_cell) {
                                          ended.push_back({&p_c, &p_cell});
                                      });
    }
    // A plain pointer, good only while the resource exists: the level removes an emptied one.
    // Tests that look at it after that hold a Handle instead.
    Resource* ResourceAt(int p_column, int p_row) {
        return world.GameCellAt(p_column, p_row).Resource.Get();
    }
    // Passes on the result of FramesUntil; callers require it to be at least zero, which fails the
    // test if the character never gets idle. The default limit is one minute at 60 frames a
    // second.
    template <class C>
    int UntilIdle(C& p_character, int p_limit = 3600) {
        return world.FramesUntil([&] { return p_character.IsIdle(); }, p_limit);
    }

    struct Build {
        PlayableCharacter* character;
        GameCell* cell;
    };
    CharacterWorld world;
    std::vector<Build> started;
    std::vector<Build> ended;
};

// Engineer ------------------------------------------------------------------------------------

TEST_F(PlayableCharactersTest, EngineerBuildsTheTowerForItsBuildingTimeAndComesBack) {
    CharacterEngineer& engineer = *world.engineer;
    GameCell& slot = world.GameCellAt(4, 2);
    ASSERT_TRUE(engineer.CanBuildTower(slot));
    // The second argument picks the tower and with it the building time: in these tests 1 takes 3
    // s, 2 takes 6 s and 4 takes 4 s.
    engineer.GoAndBuildTower(slot, 1);
    EXPECT_EQ(engineer.State, CharacterEngineer::StateEnum::OnPathToTower);
    EXPECT_FALSE(engineer.CanTakeCommand());

    world.FramesUntil(
        [&] { return engineer.State == CharacterEngineer::StateEnum::BuildingTower; });
    EXPECT_TRUE(engineer.IsOnOrNextTo(&slot));
    EXPECT_NE(world.Where(engineer), Coordinates(4, 2));  // next to it, not on it
    // Raised once, when the work begins, not when the command is given.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].character, &engineer);
    EXPECT_EQ(started[0].cell, &slot);
    EXPECT_EQ(slot.BuildProgressMax, 3.0f);  // Machine Gun: "Tower Building time" 3.0

    // Three seconds of work, the progress running down on the cell.
    world.Frames(179);
    // Three seconds are 180 frames, so after 179 about one frame, 0.017 s, is left: the bounds
    // allow for rounding but not for a finished build.
    EXPECT_GT(slot.BuildProgressCurrent, 0.0f);
    EXPECT_LT(slot.BuildProgressCurrent, 0.1f);
    EXPECT_FALSE(slot.Tower->IsBuilt);
    world.FramesUntil(
        [&] { return engineer.State != CharacterEngineer::StateEnum::BuildingTower; });
    EXPECT_TRUE(slot.Tower->IsBuilt);
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_BUILD_TOWER), 1);
    // The way home starts in the same step that finishes the tower, with no idle state in between.
    EXPECT_EQ(engineer.State, CharacterEngineer::StateEnum::OnPathToBase);
    EXPECT_TRUE(ended.empty());  // the engineer raises no OnBuildEnded

    ASSERT_GE(UntilIdle(engineer), 0);
    EXPECT_EQ(world.Where(engineer), Coordinates(0, 0));
    EXPECT_FALSE(engineer.CanBuildTower(slot));  // built now
    EXPECT_TRUE(engineer.CanBuildTower(world.GameCellAt(1, 0)));
}

TEST_F(PlayableCharactersTest, EngineerNextToTheSlotStepsOntoItAndBuildsThere) {
    CharacterEngineer& engineer = *world.engineer;
    // The engineer starts at the base, already beside this slot. It does not build from there as
    // it does after a longer walk, but first steps onto the slot.
    engineer.GoAndBuildTower(world.GameCellAt(1, 0), 4);
    world.FramesUntil(
        [&] { return engineer.State == CharacterEngineer::StateEnum::BuildingTower; });
    EXPECT_EQ(world.Where(engineer), Coordinates(1, 0));
    EXPECT_EQ(world.GameCellAt(1, 0).BuildProgressMax, 4.0f);  // Turret
}

TEST_F(PlayableCharactersTest, EngineerSentToAWalledInSlotGoesBackWithoutBuilding) {
    CharacterEngineer& engineer = *world.engineer;
    // Obstacles at (3, 4), (5, 4) and (4, 3) and the edge of the map close every way to this slot.
    engineer.GoAndBuildTower(world.GameCellAt(4, 4), 1);
    // No path: it stops at once and turns back in its next step.
    EXPECT_FALSE(engineer.isMoving);
    world.Frames(1);
    EXPECT_EQ(engineer.State, CharacterEngineer::StateEnum::OnPathToBase);
    ASSERT_GE(UntilIdle(engineer), 0);
    // A job that never reaches its slot must not announce a build.
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(world.GameCellAt(4, 4).Tower->IsBuilt);
    EXPECT_EQ(world.Where(engineer), Coordinates(0, 0));
}

TEST_F(PlayableCharactersTest, AnInterruptedBuildLeavesTheCellsProgressAsItWas) {
    CharacterEngineer& engineer = *world.engineer;
    GameCell& slot = world.GameCellAt(4, 2);
    engineer.GoAndBuildTower(slot, 2);  // Cannon: 6 s
    world.FramesUntil(
        [&] { return engineer.State == CharacterEngineer::StateEnum::BuildingTower; });
    world.Frames(60);
    const float max = slot.BuildProgressMax;
    const float current = slot.BuildProgressCurrent;
    ASSERT_EQ(max, 6.0f);
    // One of the six seconds has passed, so about 5 are left; the interruption comes clearly
    // inside the work.
    ASSERT_GT(current, 4.5f);

    // Given in the middle of the work, this drops the build but does not reset the cell. Progress
    // values left on a cell therefore do not prove that someone is building there.
    engineer.GoBackToBase();
    ASSERT_GE(UntilIdle(engineer), 0);
    EXPECT_EQ(slot.BuildProgressMax, max);
    EXPECT_EQ(slot.BuildProgressCurrent, current);
    EXPECT_FALSE(slot.Tower->IsBuilt);
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_BUILD_TOWER), 0);
}

// Builder -------------------------------------------------------------------------------------

TEST_F(PlayableCharactersTest, BuilderBuildsAtTheUpgradeLevelAndRaisesBothEvents) {
    CharacterBuilder& builder = *world.builder;
    // Wooden fence: "2.0,1.8,1.6,1.4,1.2"; two upgrades bought give 1.6 s.
    world.models->Level.UpgradeBlocker(1);
    world.models->Level.UpgradeBlocker(1);
    GameCell& cell = world.GameCellAt(2, 3);
    ASSERT_TRUE(builder.CanBuildBlocker());
    builder.GoAndBuildBlocker(cell, 1);
    world.FramesUntil(
        [&] { return builder.State == CharacterBuilder::StateEnum::BuildingBlocker; });
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].character, &builder);
    // The list starts with the time for no upgrades, so two upgrades select its third entry.
    EXPECT_FLOAT_EQ(cell.BuildProgressMax, 1.6f);

    const int frames = world.FramesUntil(
        [&] { return builder.State != CharacterBuilder::StateEnum::BuildingBlocker; });
    // 1.6 s at 60 frames a second are 96 frames; the margin of one absorbs rounding in the summed
    // frame times.
    EXPECT_NEAR(frames, 96, 1);
    // Unlike the engineer, the builder reports the end of its work as well, with the same
    // character and cell as at the start.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].character, &builder);
    EXPECT_EQ(ended[0].cell, &cell);
    EXPECT_EQ(cell.CellType, GameCell::CellTypeEnum::Blocker);
    ASSERT_NE(cell.Blocker.Get(), nullptr);
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_BUILD_BLOCKER), 1);

    ASSERT_GE(UntilIdle(builder), 0);
    EXPECT_EQ(world.Where(builder), Coordinates(0, 0));
}

// Carrier -------------------------------------------------------------------------------------

TEST_F(PlayableCharactersTest, CarrierTakesAFullLoadAfterOneAndAHalfSecondsAndBringsItHome) {
    CharacterCarrier& carrier = *world.carrier;
    Resource& gas = *ResourceAt(0, 2);
    ASSERT_EQ(gas.Type, Resource::ResourceGas);
    ASSERT_TRUE(carrier.CanTakeResources(gas));
    carrier.GoAndTakeResources(gas);
    world.FramesUntil(
        [&] { return carrier.State == CharacterCarrier::StateEnum::TakingResources; });
    // The carrier works from the cell before the resource, here the one between the base and the
    // gas.
    EXPECT_EQ(world.Where(carrier), Coordinates(0, 1));
    EXPECT_EQ(world.Gas(), 0);

    const int frames = world.FramesUntil(
        [&] { return carrier.State != CharacterCarrier::StateEnum::TakingResources; });
    // Taking must not end early, so the lower bound is exact: 1.5 s times 60 is 90. One extra
    // frame is allowed for rounding.
    EXPECT_GE(frames, 90);  // the full 1.5 s
    EXPECT_LE(frames, 91);
    // The load is credited when the timer runs out, while the carrier still stands at the
    // resource, not when it gets home. A carrier lost on the way back would cost nothing.
    EXPECT_EQ(world.Gas(), 10);
    EXPECT_EQ(gas.HP(), 20.0f);
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_TAKE_GAS), 1);
    ASSERT_GE(UntilIdle(carrier), 0);
    EXPECT_EQ(world.Where(carrier), Coordinates(0, 0));
    EXPECT_EQ(world.Gas(), 10);  // the walk back carries nothing more
}

TEST_F(PlayableCharactersTest, SuppliesGoToCurrencyOneAndTheFullLoadCountsWhenLessWasLeft) {
    CharacterCarrier& carrier = *world.carrier;
    // The handle reads as null once the level has removed the resource, which the end of this test
    // relies on; a reference could not be asked.
    platform::Handle<Resource> supplies = ResourceAt(5, 0);
    ASSERT_EQ(supplies->Type, Resource::ResourceSupplies);
    // Less than a full load of 10 is left, yet the full 10 are credited below.
    supplies->HP(4.0f);
    const int before = world.Supplies();
    carrier.GoAndTakeResources(*supplies);
    ASSERT_GE(UntilIdle(carrier), 0);
    EXPECT_EQ(world.Supplies(), before + 10);
    EXPECT_EQ(world.Gas(), 0);
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_TAKE_SUPPLY), 1);
    // Emptied: the level took it away.
    EXPECT_EQ(supplies.Get(), nullptr);
    EXPECT_EQ(world.GameCellAt(5, 0).CellType, GameCell::CellTypeEnum::Walkable);
}

TEST_F(PlayableCharactersTest, CarrierWhoseResourceWasEmptiedMeanwhileTakesNothing) {
    CharacterCarrier& carrier = *world.carrier;
    Resource& supplies = *ResourceAt(5, 0);
    carrier.GoAndTakeResources(supplies);
    world.Frames(20);
    supplies.DoDamage(supplies.HP());  // someone else took the rest
    // Checked before another frame runs, because the level takes emptied resources away and the
    // reference must not be used after that.
    ASSERT_TRUE(supplies.IsKilled());
    const int before = world.Supplies();
    // The carrier still ends up idle at the end of its cycle; the missing resource cancels the
    // load and its sound, not the way home.
    ASSERT_GE(UntilIdle(carrier), 0);
    EXPECT_EQ(world.Supplies(), before);
    EXPECT_EQ(world.sounds->Count(LevelSounds::SOUND_TAKE_SUPPLY), 0);

    // Idle again, it can be sent to a resource that is there, not to an emptied one.
    Resource& gas = *ResourceAt(0, 2);
    EXPECT_TRUE(carrier.CanTakeResources(gas));
    gas.DoDamage(gas.HP());
    EXPECT_FALSE(carrier.CanTakeResources(gas));
}

// All three -----------------------------------------------------------------------------------

TEST_F(PlayableCharactersTest, WhileTheLevelIsPausedNoTimerAdvancesAndNoStateChanges) {
    CharacterEngineer& engineer = *world.engineer;
    CharacterCarrier& carrier = *world.carrier;
    GameCell& slot = world.GameCellAt(1, 0);
    // Both targets lie close to the base, so the 3 s build is still running when the carrier
    // begins its 1.5 s of taking, and the pause catches both timers.
    engineer.GoAndBuildTower(slot, 1);
    carrier.GoAndTakeResources(*ResourceAt(0, 2));
    world.FramesUntil(
        [&] { return engineer.State == CharacterEngineer::StateEnum::BuildingTower; });
    world.FramesUntil(
        [&] { return carrier.State == CharacterCarrier::StateEnum::TakingResources; });
    world.Frames(10);

    world.level->Pause(true);
    const float build = engineer.BuildTimeLeft();
    const float take = carrier.TakeTimeLeft();
    const float progress = slot.BuildProgressCurrent;
    // Ten seconds, longer than either timer, so one that ignored the pause would have run out and
    // changed its state.
    world.Frames(600);
    EXPECT_EQ(engineer.State, CharacterEngineer::StateEnum::BuildingTower);
    EXPECT_EQ(carrier.State, CharacterCarrier::StateEnum::TakingResources);
    // Compared exactly: a paused timer must not lose even a fraction of a frame.
    EXPECT_EQ(engineer.BuildTimeLeft(), build);
    EXPECT_EQ(carrier.TakeTimeLeft(), take);
    EXPECT_EQ(slot.BuildProgressCurrent, progress);
    EXPECT_EQ(world.Gas(), 0);

    world.level->Pause(false);
    ASSERT_GE(UntilIdle(carrier), 0);
    ASSERT_GE(UntilIdle(engineer), 0);
    EXPECT_EQ(world.Gas(), 10);
    EXPECT_TRUE(slot.Tower->IsBuilt);
}

TEST_F(PlayableCharactersTest, CommandsAreAcceptedInAnyStateAndRestartTheMachine) {
    CharacterBuilder& builder = *world.builder;
    builder.GoAndBuildBlocker(world.GameCellAt(3, 3), 1);
    world.Frames(10);
    // The first job is dropped without going home first; blocker id and target cell already belong
    // to the new command when this returns.
    builder.GoAndBuildBlocker(world.GameCellAt(5, 1), 2);
    EXPECT_EQ(builder.BlockerId(), 2);
    EXPECT_EQ(builder.TargetCell(), &world.GameCellAt(5, 1));
    ASSERT_GE(UntilIdle(builder), 0);
    EXPECT_EQ(world.GameCellAt(5, 1).CellType, GameCell::CellTypeEnum::Blocker);
    // The abandoned job leaves nothing behind on its cell.
    EXPECT_EQ(world.GameCellAt(3, 3).CellType, GameCell::CellTypeEnum::Walkable);
}

TEST_F(PlayableCharactersTest, AKilledCharacterIgnoresCommandsAndCannotTakeThem) {
    CharacterEngineer& engineer = *world.engineer;
    CharacterCarrier& carrier = *world.carrier;
    engineer.Kill();
    carrier.Kill();
    EXPECT_FALSE(engineer.CanTakeCommand());
    EXPECT_FALSE(engineer.CanBuildTower(world.GameCellAt(1, 0)));
    EXPECT_FALSE(carrier.CanTakeResources(*ResourceAt(0, 2)));
    // Commands to a dead character are allowed and do nothing; the state stays Idle, so callers
    // need not check beforehand.
    engineer.GoAndBuildTower(world.GameCellAt(4, 2), 1);
    carrier.GoAndTakeResources(*ResourceAt(0, 2));
    EXPECT_EQ(engineer.State, CharacterEngineer::StateEnum::Idle);
    EXPECT_EQ(carrier.State, CharacterCarrier::StateEnum::Idle);
    world.Frames(30);
    EXPECT_EQ(world.Where(engineer), Coordinates(0, 0));
    EXPECT_EQ(world.Where(carrier), Coordinates(0, 0));
}

TEST_F(PlayableCharactersTest, ADeathThatEndsDuringAPauseFailsTheLevelWhenItResumes) {
    CharacterBuilder& builder = *world.builder;
    builder.Kill();
    world.Frames(30);
    world.level->Pause(true);  // the pause popup
    // Unlike the job timers, a death runs on while the level is paused. Only its effect waits: the
    // failure is marked as pending and the character stays in the level's list.
    world.Frames(120);
    EXPECT_TRUE(builder.IsFailurePending());
    EXPECT_EQ(world.level->PlayableCharacters.size(), 3u);
    EXPECT_EQ(world.scene->GetOutcome(), LevelSceneBehaviour::Outcome::Running);

    world.level->Pause(false);  // play goes on, and the death takes effect at once
    // Paused again already: the pending failure is carried out inside the call that resumes play,
    // and a failed level is paused.
    EXPECT_TRUE(world.level->IsPaused());
    EXPECT_EQ(world.scene->GetOutcome(), LevelSceneBehaviour::Outcome::Lost);
    EXPECT_FALSE(builder.IsFailurePending());
    EXPECT_EQ(world.level->PlayableCharacters.size(), 2u);
    EXPECT_EQ(world.level->GetPlayableCharacter<CharacterBuilder>(), nullptr);
}

TEST_F(PlayableCharactersTest, ADeathThatEndsDuringAPauseDoesNotFailALevelWonMeanwhile) {
    world.carrier->Kill();
    world.level->Pause(true);
    world.Frames(120);
    ASSERT_TRUE(world.carrier->IsFailurePending());
    // The win arrives while the failure is still pending. On resuming, the mark has to be cleared
    // without effect, or it would turn the won level into a lost one.
    world.scene->OnWin();
    world.level->Pause(false);
    EXPECT_FALSE(world.carrier->IsFailurePending());
    EXPECT_EQ(world.scene->GetOutcome(), LevelSceneBehaviour::Outcome::Won);
    EXPECT_FALSE(world.level->IsPaused());
}

TEST_F(PlayableCharactersTest, ALevelFailedOnceIsNotFailedAgainByASecondDeath) {
    world.engineer->Kill();
    world.carrier->Kill();
    // Long enough for both deaths to end. The one handled first fails and pauses the level, so the
    // other finds it paused and stays pending.
    world.Frames(100);
    EXPECT_TRUE(world.level->IsPaused());
    // The first death failed the level; the second ended during that pause and waits.
    EXPECT_EQ(world.level->PlayableCharacters.size(), 2u);
    // Here != works as an exclusive or: exactly one of the two is pending, and the test does not
    // depend on which.
    EXPECT_TRUE(world.carrier->IsFailurePending() != world.engineer->IsFailurePending());
}

TEST_F(PlayableCharactersTest, UnloadingTheLevelMidJobAndMidDeathEndsEverythingQuietly) {
    world.engineer->GoAndBuildTower(world.GameCellAt(4, 2), 1);
    world.carrier->GoAndTakeResources(*ResourceAt(0, 2));
    world.Frames(20);
    world.builder->Kill();
    world.Frames(10);
    // Held apart from the world so that the test can see the builder is really gone after the
    // level has been destroyed.
    platform::Handle<CharacterBuilder> builder = world.builder;
    // Catches two characters in the middle of their jobs and one in the middle of its death. None
    // of their remaining steps may take effect afterwards: no failure, and no gas credited.
    world.level->GetSceneObject().Destroy();
    world.Frames(120);  // past the end of the death
    EXPECT_EQ(builder.Get(), nullptr);
    EXPECT_EQ(world.scene->GetOutcome(), LevelSceneBehaviour::Outcome::Running);
    EXPECT_EQ(world.Gas(), 0);
}

}  // namespace
}  // namespace game
