// Towers, blockers and resources on a generated level: building, damage, destruction, the
// upgrade tables they read, and their effects.
#include <gtest/gtest.h>

#include "definitions/SheetCatalogue.h"
#include "level/LevelTestApp.h"
#include "platform/SceneObject.h"
#include "units/Blocker.h"
#include "units/CharacterCarrier.h"
#include "units/Particles.h"
#include "units/Resource.h"
#include "units/Tower.h"
#include "units/UpgradeTables.h"

namespace game {
namespace {

using Type = GameCell::CellTypeEnum;
using leveltest::LevelTestApp;

// A generated level with a tower slot at (1, 1), gas (30) at (3, 1) and open ground elsewhere.
class BuildingsTest : public testing::Test {
protected:
    BuildingsTest() {
        // Rows are listed from the highest down: the first string is row 1, which puts T at (1, 1)
        // and g at (3, 1), and the last string is row 0.
        app.RegisterMap("Yard", {".T.g", "B..."}, R"("g": {"Resource": 3})");
        level = &app.Generate("Yard");
        level->OnTargetableSpawned.Add(*level, [this](ITargetable& p_target) {
            heard.push_back("spawned " + Kind(p_target));
        });
        level->OnTargetableKilled.Add(
            *level, [this](ITargetable& p_target) { heard.push_back("killed " + Kind(p_target)); });
        level->OnInvalidatePath.Add(*level, [this] { heard.push_back("invalidate"); });
        // Tests compare the whole list, order included, so it has to start empty.
        heard.clear();
    }

    static std::string Kind(ITargetable& p_target) {
        if (dynamic_cast<Tower*>(&p_target))
            return "tower";
        if (dynamic_cast<Blocker*>(&p_target))
            return "blocker";
        if (dynamic_cast<Resource*>(&p_target))
            return "resource";
        return "other";
    }

    GameCell& Cell(int p_column, int p_row) { return *level->GetGameCell(p_column, p_row); }
    int Slots(int p_column, int p_row) {
        int slots = 0;
        for (Tower* tower : level->GetSceneObject().GetComponentsInChildren<Tower>()) {
            // A destroyed tower stays in the scene tree until a frame has run. Skipping those
            // already marked lets a cell count as having one slot right after its tower falls.
            if (!tower->GetSceneObject().IsDestroyRequested() &&
                tower->GameCell.Get() == &Cell(p_column, p_row))
                ++slots;
        }
        return slots;
    }

    LevelTestApp app;
    Level* level = nullptr;
    std::vector<std::string> heard;
};

TEST_F(BuildingsTest, UpgradeTablesReadFiveLevelsAndZerosForAnUnknownKind) {
    const Definition& towers = app.definitions->Tower;
    // The first value belongs to upgrade 0, so an unimproved tower of kind 1 has 110 hit points,
    // the figure the destruction test below starts from.
    EXPECT_EQ(TowerUpgradeTables::GetDefHp(towers, 1), (UpgradeValues{110, 120, 130, 140, 150}));
    EXPECT_EQ(TowerUpgradeTables::GetDefRadius(towers, 3), (UpgradeValues{4, 4, 5, 5, 6}));
    // An unknown kind yields zeros instead of failing, so callers get five values in either case.
    EXPECT_EQ(TowerUpgradeTables::GetDefHp(towers, 99), (UpgradeValues{0, 0, 0, 0, 0}));
    const Definition& blockers = app.definitions->Blockers;
    EXPECT_EQ(BlockerUpgradeTables::GetDefBt(blockers, 2),
              (UpgradeValues{3.0f, 2.7f, 2.4f, 2.1f, 1.8f}));
    EXPECT_EQ(BlockerUpgradeTables::GetDefHp(blockers, 1), (UpgradeValues{60, 80, 100, 125, 150}));
    // An upgrade level past the end of the table takes the last entry: 7 reads as 150, the fifth
    // value.
    EXPECT_FLOAT_EQ(AtUpgrade(TowerUpgradeTables::GetDefHp(towers, 1), 7), 150.0f);
}

TEST_F(BuildingsTest, BuildingATowerTakesTheStatsOfTheUpgradeLevelAndReplacesThePad) {
    // Upgrades are raised before building because the stats are read at that moment. Two calls
    // bring kind 2 from level 0 to level 2, the third entry of each list.
    app.models->Level.UpgradeTower(2);
    app.models->Level.UpgradeTower(2);
    Tower* slot = Cell(1, 1).Tower.Get();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->Asset->ChildCount(), 1);
    EXPECT_EQ(slot->Asset->GetChild(0)->GetName(), "Pad");

    Tower* tower = level->SpawnTower(Cell(1, 1), 2);
    ASSERT_EQ(tower, slot) << "the slot itself is built";
    EXPECT_TRUE(tower->IsBuilt);
    EXPECT_EQ(tower->TowerData->TowerId, 2);
    EXPECT_EQ(tower->TowerData->X, 1);
    EXPECT_EQ(tower->TowerData->Y, 1);
    // Cannon at upgrade 2: "200,225,250,...", "40,46,52,...", "2.0,1.9,1.8,...", "2,2,3,...".
    EXPECT_FLOAT_EQ(tower->MaxHP(), 250.0f);
    EXPECT_FLOAT_EQ(tower->HP(), 250.0f);
    EXPECT_FLOAT_EQ(tower->TowerData->Hp, 250.0f);
    EXPECT_FLOAT_EQ(tower->DMG, 52.0f);
    EXPECT_FLOAT_EQ(tower->FireRate(), 1.8f);
    EXPECT_FLOAT_EQ(tower->Radius(), 3.0f);
    // A tower is announced before the paths are invalidated; a blocker does it the other way
    // round.
    EXPECT_EQ(heard, (std::vector<std::string>{"spawned tower", "invalidate"}));
    ASSERT_EQ(level->Towers.size(), 1u);
    EXPECT_EQ(level->Towers[0].Get(), tower);
    EXPECT_EQ(Cell(1, 1).CellType, Type::Tower);

    // After this frame the pad has gone and the tower's model is the one child left.
    app.engine->RunFrames(1);
    ASSERT_EQ(tower->Asset->ChildCount(), 1);
    EXPECT_EQ(tower->Asset->GetChild(0)->GetName(), "TowerCannon");

    // Raising the record's upgrade event reads MaxHP and DMG again; the rest stays.
    app.models->Level.UpgradeTower(2);
    tower->TowerData->NotifyUpgrade();
    EXPECT_FLOAT_EQ(tower->MaxHP(), 275.0f);
    EXPECT_FLOAT_EQ(tower->DMG, 60.0f);
    // A higher maximum does not heal: the tower keeps its 250 points out of 275.
    EXPECT_FLOAT_EQ(tower->HP(), 250.0f);
    EXPECT_FLOAT_EQ(tower->FireRate(), 1.8f);
}

TEST_F(BuildingsTest, OnlyABuiltTowerIsATarget) {
    auto targets = [&] {
        int towers = 0;
        // The comparison adds 1 for a tower and 0 for other targets. The slot carries a Tower
        // component from the start, yet it joins this group when built and not before.
        app.engine->GetGroup<ITargetable>().ForEach(
            [&](ITargetable& p_target) { towers += dynamic_cast<Tower*>(&p_target) != nullptr; });
        return towers;
    };
    EXPECT_EQ(targets(), 0);
    level->SpawnTower(Cell(1, 1), 1);
    EXPECT_EQ(targets(), 1);
}

TEST_F(BuildingsTest, ATowerAtExactlyZeroIsDestroyedOnceAndAFreshSlotTakesItsPlace) {
    Tower* tower = level->SpawnTower(Cell(1, 1), 1);  // 110 hit points
    // The object is destroyed when the next frame runs, after which the raw pointer must not be
    // used. The handle reads as null instead.
    platform::Handle<Tower> handle(tower);
    heard.clear();
    // The result tells whether this blow destroyed the tower: 110 less 30 leaves 80 and gives
    // false, then 80 less 80 reaches zero and gives true.
    EXPECT_FALSE(tower->DoDamage(30.0f));
    EXPECT_FLOAT_EQ(tower->HP(), 80.0f);
    EXPECT_EQ(app.sounds->played.back(), LevelSounds::SOUND_TOWER_DAMAGED);
    EXPECT_TRUE(tower->DoDamage(80.0f));
    EXPECT_TRUE(tower->IsKilled());
    EXPECT_FALSE(tower->IsBuilt);
    EXPECT_EQ(app.sounds->played.back(), LevelSounds::SOUND_TOWER_KILLED);
    EXPECT_EQ(heard, (std::vector<std::string>{"killed tower", "invalidate"}));
    EXPECT_TRUE(level->Towers.empty());
    // A second blow in the same frame changes nothing.
    EXPECT_FALSE(tower->DoDamage(10.0f));
    EXPECT_EQ(heard.size(), 2u);

    // The replacement is already in the cell before any frame has run, so for a moment the old
    // tower and the new slot both exist.
    Tower* fresh = Cell(1, 1).Tower.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, tower);
    EXPECT_FALSE(fresh->IsBuilt);
    EXPECT_EQ(Cell(1, 1).CellType, Type::Tower);
    EXPECT_EQ(Slots(1, 1), 1);
    app.engine->RunFrames(1);
    EXPECT_EQ(handle.Get(), nullptr);
    // The engineer can build there again.
    EXPECT_EQ(level->SpawnTower(Cell(1, 1), 4), fresh);
}

TEST_F(BuildingsTest, RemovingATowerFindsItsRecordByIdentity) {
    Tower* tower = level->SpawnTower(Cell(1, 1), 1);
    // Same kind, cell and hit points as the real record, but at another address. Removal goes by
    // address, so this copy must match nothing.
    const TowerData copy{{}, tower->TowerData->TowerId, 1, 1, tower->TowerData->Hp};
    level->RemoveTower(copy);
    EXPECT_EQ(level->Towers.size(), 1u) << "an equal record is not this tower's";
    EXPECT_TRUE(app.sounds->played.empty());
    level->RemoveTower(*tower->TowerData);
    EXPECT_TRUE(level->Towers.empty());
    EXPECT_EQ(app.sounds->played, (std::vector<std::string>{LevelSounds::SOUND_TOWER_KILLED}));
    // Removal leaves an unbuilt slot in the cell, just as destruction by damage does.
    EXPECT_FALSE(Cell(1, 1).Tower->IsBuilt);
}

TEST_F(BuildingsTest, ABlockerTakesItsHealthAtTheUpgradeLevelOfItsBuild) {
    app.models->Level.UpgradeBlocker(3);
    Blocker* blocker = level->SpawnBlocker(Cell(2, 0), 3);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"invalidate", "spawned blocker"}));
    EXPECT_EQ(Cell(2, 0).CellType, Type::Blocker);
    EXPECT_EQ(Cell(2, 0).Blocker.Get(), blocker);
    EXPECT_EQ(blocker->GameCell.Get(), &Cell(2, 0));
    ASSERT_EQ(level->Blockers.size(), 1u);
    EXPECT_FLOAT_EQ(blocker->MaxHP(), 430.0f) << "Steel Wall at upgrade 1";
    EXPECT_FLOAT_EQ(blocker->HP(), 430.0f);
    EXPECT_EQ(blocker->BlockerData->X, 2);
    const glm::vec3 at = blocker->GetTransform().GetPosition();
    // Cells are one unit wide and a blocker stands in the middle of its own: column 2 gives x 2.5
    // and row 0 gives z 0.5.
    EXPECT_FLOAT_EQ(at.x, 2.5f);
    EXPECT_FLOAT_EQ(at.z, 0.5f);
    ASSERT_EQ(blocker->AssetContent->ChildCount(), 1);
    EXPECT_EQ(blocker->AssetContent->GetChild(0)->GetName(), "BlockerSteelWall");

    // A later upgrade leaves a standing blocker alone until its record's event is raised.
    app.models->Level.UpgradeBlocker(3);
    EXPECT_FLOAT_EQ(blocker->MaxHP(), 430.0f);
    blocker->BlockerData->NotifyUpgrade();
    EXPECT_FLOAT_EQ(blocker->MaxHP(), 520.0f);
    // The maximum moves on to 520 while the current health stays where it was, as with towers.
    EXPECT_FLOAT_EQ(blocker->HP(), 430.0f);
}

TEST_F(BuildingsTest, ABlockerAtExactlyZeroGoesAndItsCellIsWalkableAgain) {
    Blocker* blocker = level->SpawnBlocker(Cell(2, 0), 1);  // 60 hit points
    heard.clear();
    // 59.5 out of 60 leaves half a point, so the blocker still stands. Both amounts are exact in
    // binary floating point, so the second blow lands on zero without rounding.
    EXPECT_FALSE(blocker->DoDamage(59.5f));
    EXPECT_EQ(app.sounds->played.back(), LevelSounds::SOUND_BLOCKER_DAMAGED);
    EXPECT_TRUE(blocker->DoDamage(0.5f));
    EXPECT_TRUE(blocker->IsKilled());
    EXPECT_EQ(app.sounds->played.back(), LevelSounds::SOUND_BLOCKER_KILLED);
    EXPECT_EQ(heard, (std::vector<std::string>{"killed blocker", "invalidate"}));
    EXPECT_TRUE(level->Blockers.empty());
    // Unlike a tower's cell, which keeps its type and gets a new slot, this one turns back into
    // open ground.
    EXPECT_EQ(Cell(2, 0).CellType, Type::Walkable);
    EXPECT_EQ(Cell(2, 0).Blocker.Get(), nullptr);
    EXPECT_FALSE(blocker->DoDamage(5.0f));
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(BuildingsTest, ResourceLoadsRunOutOnTheTripThatEmptiesThem) {
    struct Case {
        float amount;
        int trips;
    };
    int round = 0;
    // With loads of 10, an amount of 25 goes 15, 5, then below zero, so it takes three trips just
    // like 30. An amount of 10 is gone on the first.
    for (Case c : {Case{30.0f, 3}, Case{25.0f, 3}, Case{10.0f, 1}}) {
        const std::string name = "Store" + std::to_string(round++);
        app.RegisterMap(name, {"g", "B"}, R"("g": {"Resource": 3})");
        Level& store = app.Generate(name);
        Resource* resource = store.ResourceSlots[0].Get();
        // Replaces the amount that came from the definition, so one map layout serves all the
        // cases.
        resource->HP(c.amount);
        int trips = 0;
        bool emptied = false;
        // The limit of 10 ends the loop if the resource never reports itself empty; the trip count
        // then fails the check below.
        while (!emptied && trips < 10) {
            emptied = resource->DoDamage(10.0f);
            ++trips;
        }
        EXPECT_EQ(trips, c.trips) << c.amount;
        EXPECT_TRUE(resource->IsKilled());
        EXPECT_TRUE(resource->GetSceneObject().IsDestroyRequested());
        EXPECT_EQ(store.GetGameCell(0, 1)->CellType, Type::Walkable);
        EXPECT_EQ(store.ResourceSlots.size(), 1u) << "it stays listed";
        EXPECT_FALSE(resource->DoDamage(10.0f)) << "nothing more from an emptied resource";
    }
    EXPECT_TRUE(app.sounds->played.empty()) << "the carrier plays the taking sounds";

    // Back to the fixture's own level, whose events are the ones being recorded. Its 30 units take
    // three loads, and a single pair of events must come from the last.
    Resource* gas = level->ResourceSlots[0].Get();
    for (int trip = 0; trip < 3; ++trip)
        gas->DoDamage(10.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"killed resource", "invalidate"}));
    EXPECT_EQ(Cell(3, 1).Resource.Get(), nullptr);
}

TEST_F(BuildingsTest, TheCarriersThirdTripEmptiesAResourceAndEveryTripPaysAFullLoad) {
    struct Case {
        float amount;
        int paid;
    };
    int round = 0;
    // Both amounts pay 30: the third trip to the store of 25 finds 5 left but still pays the
    // carrier's full capacity of 10.
    for (Case c : {Case{30.0f, 30}, Case{25.0f, 30}}) {
        SCOPED_TRACE(c.amount);
        const std::string name = "Crates" + std::to_string(round++);
        app.RegisterMap(name, {"..s", "B.."}, R"("s": {"Resource": 1})");
        Level& crates = app.Generate(name);
        // A handle is kept because the resource disappears while frames run inside the loop. The
        // loop tests the handle first and asks for the killed state after that.
        platform::Handle<Resource> resource = crates.ResourceSlots[0];
        resource->HP(c.amount);
        auto* carrier = crates.GetPlayableCharacter<CharacterCarrier>();
        ASSERT_NE(carrier, nullptr);
        ASSERT_EQ(carrier->CarryCapacity, 10);
        const int before = app.Supplies();
        int trips = 0;
        while (resource && !resource->IsKilled() && trips < 5) {
            carrier->GoAndTakeResources(*resource);
            ++trips;
            int frames = 0;
            // The frame runs before the idle check, so a carrier that has just been sent off gets
            // a chance to move. The limit of 1200 frames keeps a stuck carrier from hanging the
            // test.
            do {
                app.engine->RunFrames(1);
            } while (!carrier->IsIdle() && ++frames < 1200);
            ASSERT_TRUE(carrier->IsIdle()) << "trip " << trips;
        }
        EXPECT_EQ(trips, 3);
        EXPECT_EQ(app.Supplies() - before, c.paid);
        EXPECT_EQ(resource.Get(), nullptr) << "removed on the third trip";
        EXPECT_EQ(crates.GetGameCell(2, 1)->CellType, Type::Walkable);
        EXPECT_EQ(crates.GetGameCell(2, 1)->Resource.Get(), nullptr);
    }
}

TEST_F(BuildingsTest, AResourceWithoutADefinitionIdStaysWithoutModelAndType) {
    // Instantiating the prefab directly skips level generation, so no definition id is assigned
    // and it stays 0. The frame that follows gives the resource its chance to set itself up.
    platform::SceneObject* object =
        app.engine->GetResources().Instantiate(Level::kResourcePrefab, &level->GetSceneObject());
    ASSERT_NE(object, nullptr);
    Resource* resource = object->GetComponent<Resource>();
    app.engine->RunFrames(1);
    EXPECT_EQ(resource->DefinitionId, 0);
    EXPECT_EQ(resource->Type, "");
    EXPECT_EQ(resource->AssetContent->ChildCount(), 0);
    EXPECT_EQ(resource->HitFX(), "");
    // The level's own resource of row 3 is set up.
    Resource* gas = level->ResourceSlots[0].Get();
    EXPECT_EQ(gas->Type, Resource::ResourceGas);
    EXPECT_EQ(gas->AssetContent->ChildCount(), 1);
}

TEST_F(BuildingsTest, AHitShowsTheSheetsEffectWhichGoesAfterItsLifeTime) {
    Blocker* blocker = level->SpawnBlocker(Cell(2, 0), 3);  // HitSparks
    EXPECT_EQ(blocker->HitFX(), "HitSparks");
    // One point of damage leaves the blocker standing, so the effect, a child of it, ends through
    // its own life time and not along with its parent.
    blocker->DoDamage(1.0f);
    platform::SceneObject* effect = blocker->GetSceneObject().Find("HitSparks");
    ASSERT_NE(effect, nullptr);
    auto* particles = effect->GetComponent<Particles>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(effect->GetComponents<Particles>().size(), 1u);
    platform::Handle<platform::SceneObject> handle(effect);
    // A life of 2 seconds gives 120 frames at 60 a second. The two extra cover the rounding down
    // and the frame in which the object is removed.
    const int frames = static_cast<int>(particles->LiveTime * 60.0f) + 2;
    app.engine->RunFrames(frames);
    EXPECT_EQ(handle.Get(), nullptr);

    // A missing or empty effect shows nothing.
    EXPECT_EQ(Particles::Spawn(blocker->GetSceneObject(), "NoSuchEffect", {}), nullptr);
    EXPECT_EQ(Particles::Spawn(blocker->GetSceneObject(), "", {}), nullptr);
}

TEST_F(BuildingsTest, ParticlesDestroyTheirObjectOnceTheirLifeIsOver) {
    platform::SceneObject& object = app.engine->CreateObject("Puff");
    auto& particles = object.AddComponent<Particles>();
    EXPECT_FLOAT_EQ(particles.LiveTime, 2.0f);
    platform::Handle<platform::SceneObject> handle(&object);
    // 119 frames are just short of the 2 seconds and 122 just past them. The gap on both sides
    // absorbs the error of adding up many small frame times.
    app.engine->RunFrames(119);
    EXPECT_NE(handle.Get(), nullptr);
    app.engine->RunFrames(3);
    EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
}  // namespace game
