// Towers at work on a generated level: when they fire and at whom, their missiles' flight and
// hits, pauses, destruction back to a slot, the refused tower kind and the muzzle effects.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "level/LevelTestApp.h"
#include "platform/SceneObject.h"
#include "units/MissileProjectile.h"
#include "units/MuzzleFlash.h"
#include "units/Particles.h"
#include "units/TestZombie.h"
#include "units/Tower.h"

namespace game {
namespace {

using leveltest::LevelTestApp;
using unitstest::AddZombie;
using unitstest::TestZombie;

constexpr int kMachineGun = 1;  // radius 2, a shot every 0.4 s, 4 damage, 80 hit points
constexpr int kTurret = 4;      // a shot every 0.5 s at upgrade 4

// A 9 x 9 level with one tower slot in the middle, at (4, 4), and the base in a corner.
class TowerCombatTest : public testing::Test {
protected:
    // The slot's T is the fifth character of the fifth row, which makes it cell (4, 4) counting
    // from 0. The frame at the end runs the new level once before a test adds zombies or builds,
    // so a later Frames(1) is a tower's first frame and not also the level's.
    TowerCombatTest() {
        std::vector<std::string> rows(9, ".........");
        rows[4] = "....T....";
        rows[8] = "B........";
        app.RegisterMap("Range", rows);
        level = &app.Generate("Range");
        app.engine->RunFrames(1);
    }

    GameCell& Slot() { return *level->GetGameCell(4, 4); }
    // For kinds that can be built: the result is dereferenced after the check, so the test of a
    // refused kind calls SpawnTower itself.
    Tower& Build(int p_id) {
        Tower* tower = level->SpawnTower(Slot(), p_id);
        EXPECT_NE(tower, nullptr);
        return *tower;
    }
    // Counts over the whole life of the fixture. Tests that care about a single stretch take the
    // number before it and compare.
    int Shots() const {
        int shots = 0;
        for (const std::string& sound : app.sounds->played)
            shots += sound == LevelSounds::SOUND_TOWER_ATTACK;
        return shots;
    }
    // Degrees from +z towards +x: a target straight along +x gives 90, one equally far along both
    // axes gives 45. Height plays no part.
    static float Yaw(const Tower& p_tower) {
        const glm::vec3 forward = p_tower.Asset->GetTransform().Forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
    // Uses the same half-tile offset as AddZombie, so whole numbers mean the centre of a tile.
    static void Place(TestZombie& p_zombie, float p_column, float p_row) {
        p_zombie.GetTransform().SetPosition({p_column + 0.5f, 0.0f, p_row + 0.5f});
    }
    void Frames(int p_count) { app.engine->RunFrames(p_count); }

    LevelTestApp app;
    Level* level = nullptr;
};

TEST_F(TowerCombatTest, TheRangeIsASquareOfCellsAroundTheTower) {
    struct Case {
        int dx, dy;
        bool inRange;
    };
    // Each axis is held against the radius of 2 on its own. (2, 2) is about 2.83 away in a
    // straight line and still in range, while (2, 3) fails on dy alone.
    const Case cases[] = {{2, 2, true},   {-2, -2, true}, {2, -2, true},  {0, 2, true},
                          {1, 0, true},   {3, 0, false},  {0, -3, false}, {3, 3, false},
                          {-3, 1, false}, {2, 3, false}};
    // With a million hit points the zombie outlives every shot of the loop and stays in the
    // Enemies list.
    TestZombie& zombie = AddZombie(*level, 8, 8, 1e6f);
    Tower& tower = Build(kMachineGun);
    ASSERT_FLOAT_EQ(tower.Radius(), 2.0f);
    Frames(30);  // out of range all along: nothing
    ASSERT_EQ(Shots(), 0);
    for (const Case& c : cases) {
        Place(zombie, 4.0f + c.dx, 4.0f + c.dy);
        const int before = Shots();
        Frames(1);  // the tower has been ready for a while
        EXPECT_EQ(Shots() - before, c.inRange ? 1 : 0) << c.dx << ", " << c.dy;
        // Back to the far corner, 4 cells off on both axes, for longer than the 0.4 s delay. The
        // next case then starts with a ready tower, and a single frame decides it.
        Place(zombie, 8, 8);
        Frames(30);
    }
}

TEST_F(TowerCombatTest, ItFiresInTheFirstFrameAfterItsBuildAndThenWhenItsDelayFallsBelowZero) {
    // The upgrades come before the build, so the new tower already has the 0.5 s rate that is
    // asserted below.
    for (int upgrade = 0; upgrade < 4; ++upgrade)
        app.models->Level.UpgradeTower(kTurret);
    AddZombie(*level, 5, 4, 1e6f);
    Tower& tower = Build(kTurret);
    ASSERT_FLOAT_EQ(tower.FireRate(), 0.5f);
    // Quarter-second frames: the delay reads -0.25, fire, 0.25, exactly 0 (not yet), -0.25, fire.
    std::vector<int> shotFrames;
    // Steps of 0.25 and a rate of 0.5 are exact in binary, so the delay really lands on 0 and
    // tells "below zero" from "at zero". Shots in frames 1, 4 and 7 also mean that firing sets the
    // delay to 0.5; adding 0.5 to the -0.25 left over would give frames 1, 3, 5 and 7.
    for (int frame = 1; frame <= 7; ++frame) {
        const int before = Shots();
        app.engine->RunFrames(1, 0.25f);
        if (Shots() > before)
            shotFrames.push_back(frame);
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{1, 4, 7}));
}

TEST_F(TowerCombatTest, TheFirstEnemyOfTheListIsShotWhateverTheDistances) {
    TestZombie& far = AddZombie(*level, 6, 6);   // listed first, two cells away diagonally
    TestZombie& near = AddZombie(*level, 5, 4);  // next to the tower, on its +x side
    Tower& tower = Build(kMachineGun);
    Frames(1);
    // The tower at (4, 4) faces (6, 6), so the yaw is atan2(2, 2), or 45 degrees, although the
    // other zombie is nearer.
    EXPECT_NEAR(Yaw(tower), 45.0f, 0.01f);
    // Long enough for the missile to land and too short for a second shot, hence exactly one DMG
    // below.
    Frames(10);
    EXPECT_FLOAT_EQ(far.HP(), 100.0f - tower.DMG);
    EXPECT_FLOAT_EQ(near.HP(), 100.0f);

    // Only the order in the list changes; both zombies stay where they are. The next shot must
    // turn to +x, and the first target must lose nothing more.
    std::swap(level->Enemies[0], level->Enemies[1]);
    Frames(20);
    EXPECT_NEAR(Yaw(tower), 90.0f, 0.01f);
    EXPECT_FLOAT_EQ(near.HP(), 100.0f - tower.DMG);
    EXPECT_FLOAT_EQ(far.HP(), 100.0f - tower.DMG);
}

TEST_F(TowerCombatTest, AMissileHitsTheFirstEnemyWhoseBoxItPassesAndOnlyThatOne) {
    // All three stand on the tower's row: the target at column 6 is listed first, and the other
    // two share column 5 in the missile's path.
    TestZombie& aimedAt = AddZombie(*level, 6, 4);
    TestZombie& inTheWay = AddZombie(*level, 5, 4);
    TestZombie& sameSpot = AddZombie(*level, 5, 4);
    Tower& tower = Build(kMachineGun);
    Frames(1);
    ASSERT_EQ(tower.Missiles().size(), 1u);
    // A handle rather than a reference, because the missile is destroyed during the test and the
    // handle then reads null.
    platform::Handle<platform::SceneObject> missile = tower.Missiles()[0];
    ASSERT_NE(missile->GetComponent<MissileProjectile>(), nullptr);
    Frames(6);
    EXPECT_FLOAT_EQ(inTheWay.HP(), 100.0f - tower.DMG);
    EXPECT_FLOAT_EQ(aimedAt.HP(), 100.0f);
    EXPECT_FLOAT_EQ(sameSpot.HP(), 100.0f) << "one missile hurts one enemy";
    EXPECT_TRUE(tower.Missiles().empty());
    EXPECT_EQ(missile.Get(), nullptr);
    platform::SceneObject* impact = tower.GetSceneObject().Find("ImpactSmall");
    ASSERT_NE(impact, nullptr) << "the Machine Gun's MissileImpactFX";
    EXPECT_NE(impact->GetComponent<Particles>(), nullptr);
    const glm::vec3 at = impact->GetTransform().GetPosition();
    // The zombie's centre is at x = 5.5 and its box is 0.6 wide, so it spans 5.2 to 5.8. The
    // effect has to appear inside the box that was hit, not at the target in column 6.
    EXPECT_GT(at.x, 5.2f);
    EXPECT_LT(at.x, 5.8f);
}

TEST_F(TowerCombatTest, AMissileThatTouchesNoOneGoesAtTheEndOfItsFlight) {
    TestZombie& zombie = AddZombie(*level, 6, 4);
    // The box floats above the ground the missile flies along.
    zombie.GetSceneObject().Find("HitBox")->GetComponent<platform::BoxCollider>()->center.y = 5.0f;
    // The tower still fires, as the zombie itself stands in range; only its box, now from 4.2 to
    // 5.8 in height, is out of the missile's way.
    Tower& tower = Build(kMachineGun);
    Frames(1);
    ASSERT_EQ(tower.Missiles().size(), 1u);
    platform::Handle<platform::SceneObject> missile = tower.Missiles()[0];
    Frames(7);
    EXPECT_TRUE(tower.Missiles().empty());
    EXPECT_EQ(missile.Get(), nullptr);
    EXPECT_FLOAT_EQ(zombie.HP(), 100.0f);
}

TEST_F(TowerCombatTest, WithoutItsMissileTemplateATowerStillFiresAndSaysSoOnce) {
    TestZombie& zombie = AddZombie(*level, 5, 4);
    Tower& tower = Build(kMachineGun);
    // Changed before the first frame, so the very first shot already looks for the missing
    // template.
    tower.Particle = "Effects/NoSuchMissile";
    platform::LogCapture log;
    // Time for at least two shots, without which a single log line would not show that the message
    // is held back after the first.
    Frames(60);
    EXPECT_GE(Shots(), 2);
    EXPECT_TRUE(tower.Missiles().empty());
    EXPECT_EQ(log.Count("no missile template \"Effects/NoSuchMissile\""), 1);
    EXPECT_FLOAT_EQ(zombie.HP(), 100.0f);
}

TEST_F(TowerCombatTest, APausedTowerNeitherFiresNorHitsAndItsMissileInFlightVanishes) {
    TestZombie& zombie = AddZombie(*level, 6, 4);
    Tower& tower = Build(kMachineGun);
    Frames(1);
    ASSERT_EQ(Shots(), 1);
    ASSERT_EQ(tower.Missiles().size(), 1u);
    platform::Handle<platform::SceneObject> missile = tower.Missiles()[0];
    level->Pause(true);
    Frames(60);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(missile.Get(), nullptr);
    EXPECT_TRUE(tower.Missiles().empty());
    EXPECT_FLOAT_EQ(zombie.HP(), 100.0f);

    // The delay did not run while paused: the next shot comes a whole interval later.
    level->Pause(false);
    // 20 frames are short of the 0.4 s interval and 32 are past it. Had the delay run during the
    // 60 paused frames, the shot would have come at once.
    Frames(20);
    EXPECT_EQ(Shots(), 1);
    Frames(12);
    EXPECT_EQ(Shots(), 2);
    // The flight time of the second missile; the first one vanished without doing damage.
    Frames(8);
    EXPECT_FLOAT_EQ(zombie.HP(), 100.0f - tower.DMG);
}

TEST_F(TowerCombatTest, ATowerAtExactlyZeroGoesWithItsMissilesAndItsSlotIsBuiltAndFiresAgain) {
    TestZombie& zombie = AddZombie(*level, 6, 4);
    Tower& tower = Build(kMachineGun);
    Frames(1);
    ASSERT_EQ(tower.Missiles().size(), 1u);
    platform::Handle<platform::SceneObject> missile = tower.Missiles()[0];
    // Damage equal to the remaining hit points leaves exactly 0, which must already count as
    // destroyed.
    EXPECT_TRUE(tower.DoDamage(tower.HP()));
    Frames(10);
    EXPECT_EQ(missile.Get(), nullptr);
    EXPECT_FLOAT_EQ(zombie.HP(), 100.0f);
    EXPECT_EQ(Shots(), 1) << "an empty slot does not fire";
    // Read from the cell again, since the built tower is gone and an unbuilt one has taken its
    // place.
    Tower* fresh = Slot().Tower.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsBuilt);

    // Building fills the tower object already in the slot, so the same pointer comes back. It then
    // fires in its first frame, with no delay left from the old tower.
    ASSERT_EQ(level->SpawnTower(Slot(), kMachineGun), fresh);
    Frames(1);
    EXPECT_EQ(Shots(), 2);
}

TEST_F(TowerCombatTest, AnEnemyOnTheTowersOwnSpotLeavesItsAimAsItWas) {
    TestZombie& zombie = AddZombie(*level, 5, 4);
    Tower& tower = Build(kMachineGun);
    Frames(1);
    ASSERT_NEAR(Yaw(tower), 90.0f, 0.01f);
    const glm::quat aimed = tower.Asset->GetTransform().localRotation;
    for (float height : {0.0f, 3.0f}) {  // on the spot, and straight above it
        // Tile (4, 4) has its centre at (4.5, 4.5), so the horizontal offset to the zombie is zero
        // at either height. There is no direction to turn to, and normalising such a vector would
        // put NaN into the rotation.
        zombie.GetTransform().SetPosition({4.5f, height, 4.5f});
        const int before = Shots();
        Frames(30);
        ASSERT_GT(Shots(), before);
        const glm::quat now = tower.Asset->GetTransform().localRotation;
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(std::isfinite(now[i]));
            EXPECT_FLOAT_EQ(now[i], aimed[i]);
        }
    }
}

TEST_F(TowerCombatTest, ATowerKindWithoutARowIsRefusedByNameAndTheSlotStaysEmpty) {
    int spawned = 0;
    level->OnTargetableSpawned.Add(*level, [&](ITargetable&) { ++spawned; });
    // In the next cell, where a built tower would shoot it at once, so the silence at the end
    // means something.
    AddZombie(*level, 4, 5);
    platform::LogCapture log;
    EXPECT_EQ(level->SpawnTower(Slot(), 99), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no row 99 in the Tower sheet"));
    Tower* slot = Slot().Tower.Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->IsBuilt);
    EXPECT_EQ(slot->TowerData, nullptr);
    EXPECT_TRUE(level->Towers.empty());
    EXPECT_EQ(spawned, 0);
    // Only the empty slot's pad is there, so the refusal left no part of a tower model behind.
    ASSERT_EQ(slot->Asset->ChildCount(), 1);
    EXPECT_EQ(slot->Asset->GetChild(0)->GetName(), "Pad");
    Frames(30);
    EXPECT_EQ(Shots(), 0);
}

TEST_F(TowerCombatTest, EveryTowerModelFlashesAndKicksWhenItFires) {
    AddZombie(*level, 5, 4, 1e6f);
    for (int id : {1, 2, 3, 4}) {
        Tower& tower = Build(id);
        Frames(1);  // the new model wakes; the shot comes in the first frame
        ASSERT_EQ(tower.Asset->ChildCount(), 1) << id;
        auto* muzzle = tower.Asset->GetChild(0)->GetComponentInChildren<MuzzleFlash>(true);
        ASSERT_NE(muzzle, nullptr) << id;
        ASSERT_NE(muzzle->Flash.Get(), nullptr);
        ASSERT_NE(muzzle->Gun.Get(), nullptr);
        EXPECT_TRUE(muzzle->IsFlashing()) << id;
        EXPECT_TRUE(muzzle->Flash->IsActiveSelf()) << id;
        EXPECT_GT(muzzle->KickNow(), 0.0f) << id;
        EXPECT_LT(muzzle->Gun->GetTransform().localPosition.z, 0.0f) << "pushed back";
        // Enough for flash and kick to run out before the machine gun's next shot. The gun must
        // return to exactly 0, or it would creep backwards shot by shot.
        Frames(15);
        EXPECT_FALSE(muzzle->Flash->IsActiveSelf()) << id;
        EXPECT_FLOAT_EQ(muzzle->Gun->GetTransform().localPosition.z, 0.0f) << "home again";
        // Frees the only slot for the next kind. The frame after it lets the slot become empty
        // again before Build is called.
        level->DestroyTower(tower);
        Frames(1);
    }
}

}  // namespace
}  // namespace game
