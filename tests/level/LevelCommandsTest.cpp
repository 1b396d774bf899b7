// The player's commands on a running level, played through the whole game: taps go in at the
// screen point of a cell and reach the level through the interface's event system, the world
// input flags and the ray cast.
#include "level/LevelCommands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "definitions/CSVStaticParser.h"
#include "level/PlayedLevel.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiCanvasService.h"
#include "platform/ui/UiImage.h"
#include "ui/BlockerCard.h"
#include "ui/BlockerMenu.h"
#include "ui/CharacterPanel.h"
#include "ui/GameScreen.h"
#include "ui/IngameMessages.h"
#include "ui/RemoveBlockerTowerConfirmPopup.h"
#include "ui/TowerCard.h"
#include "ui/TowerMenu.h"
#include "units/Blocker.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterCarrier.h"
#include "units/CharacterEngineer.h"
#include "units/Tower.h"

namespace game {
namespace {

// Level 1: base (5, 3), gas (5, 6), supplies (2, 1), tower slots (2, 4) and (8, 4), a rock at
// (0, 3), free ground at (5, 1).
constexpr glm::ivec2 kGas{5, 6};
constexpr glm::ivec2 kSlot{2, 4};
constexpr glm::ivec2 kGround{5, 1};
constexpr glm::ivec2 kRock{0, 3};

// Google Test builds a new fixture for each TEST_F, so every test plays its own freshly started
// game. The accessors below dereference what they look up, so they need a loaded level with that
// character, or a scene with that menu.
class LevelCommandsTest : public ::testing::Test {
protected:
    playtest::PlayedLevel game;

    // p_frames is how long the press is held before the release. The default of 2 is far inside
    // the tap limit, and only the test of that limit passes other values.
    void TapCell(glm::ivec2 p_cell, int p_frames = 2) {
        game.TapCell(p_cell.x, p_cell.y, p_frames);
    }
    CharacterEngineer& Engineer() {
        return *game.Level().GetPlayableCharacter<CharacterEngineer>();
    }
    CharacterBuilder& Builder() { return *game.Level().GetPlayableCharacter<CharacterBuilder>(); }
    CharacterCarrier& Carrier() { return *game.Level().GetPlayableCharacter<CharacterCarrier>(); }
    TowerMenu& Towers() { return *game.Scene().TowerMenu; }
    BlockerMenu& Blockers() { return *game.Scene().BlockerMenu; }
    RemoveBlockerTowerConfirmPopup& Removal() {
        return *game.Scene().RemoveBlockerTowerConfirmPopup;
    }
    // Tests compare this whole list, so one extra message fails them as surely as a missing one.
    const std::vector<std::string>& Messages() { return game.Scene().ShownMessages(); }
    // Lets a closed menu finish, so that the input blocker is down again.
    void Settle() {
        // The outcome of the wait is not reported here; a menu that stays up shows in the checks
        // that follow.
        game.FramesUntil([&] { return !game.Scene().IsUIActive(); });
    }
    // The tower menu must already be open. Settle afterwards keeps the closing menu from
    // swallowing the next tap on a cell.
    void ChooseTower(int p_id) {
        game.TapButton(Towers(), *Towers().CardOf(p_id)->Button);
        Settle();
    }
    void ChooseBlocker(int p_id) {
        game.TapButton(Blockers(), *Blockers().CardOf(p_id)->Button);
        Settle();
    }
    // The sounds are kept by name with a count, and a name that was never played has no entry,
    // which reads as 0.
    int SoundPlays(const std::string& p_name) {
        const auto& sounds = game.Scene().PlayedSounds();
        auto it = sounds.find(p_name);
        return it == sounds.end() ? 0 : it->second;
    }
};

TEST(LevelCommandsTapTest, AReleaseWithinAThirdOfASecondOfItsPressIsATap) {
    EXPECT_TRUE(LevelCommands::IsTap(2.0f, 2.0f)) << "press and release in one frame";
    EXPECT_TRUE(LevelCommands::IsTap(2.0f, 2.3f));
    EXPECT_FALSE(LevelCommands::IsTap(2.0f, 2.31f));
    // 18 frames of 1/60 s added up in float, late in a long game.
    float now = 4000.0f;
    // Near 4000 neighbouring floats lie 1/4096 apart, so each 1/60 step is rounded to 68/4096,
    // about 0.0166. The 18 steps add up to about 0.2988 instead of 0.3, which must still be a tap.
    for (int i = 0; i < 18; ++i)
        now += 1.0f / 60.0f;
    EXPECT_TRUE(LevelCommands::IsTap(4000.0f, now));
}

// At 60 frames a second, 18 frames are 0.3 s and 19 are about 0.317 s, one on each side of the
// limit. The long press goes first, because the short one sends the carrier off and it would no
// longer be idle.
TEST_F(LevelCommandsTest, APressHeldEighteenFramesIsATapAndNineteenIsNot) {
    game.engine->GetTime().time = 4000.0f;  // where float rounding is coarse
    TapCell(kGas, 19);
    // Gives a wrongly accepted command time to show before the carrier is checked.
    game.Frames(2);
    EXPECT_TRUE(Carrier().IsIdle()) << "a long press issues no command";
    TapCell(kGas, 18);
    EXPECT_EQ(Carrier().State, CharacterCarrier::StateEnum::OnPathToTakeResources);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LevelCommandsTest, WhileTheLevelIsPausedTapsDoNothingAndPressesAreNotRemembered) {
    game.Level().Pause(true);
    TapCell(kGas);
    EXPECT_TRUE(Carrier().IsIdle());
    // Pressed while paused, released once it runs again: the press never counted.
    game.engine->GetTime().time += 10.0f;
    // The ten seconds just added put any earlier press out of a tap's reach. The release below
    // could therefore count only if this press had been remembered in spite of the pause.
    game.Press(game.ScreenOf(kGas.x, kGas.y));
    // The pause ends between press and release, so the release itself is heard by a running level
    // and only the press is in question.
    game.Level().Pause(false);
    game.Release(game.ScreenOf(kGas.x, kGas.y));
    game.Frames(2);
    EXPECT_TRUE(Carrier().IsIdle());
}

TEST_F(LevelCommandsTest, ABlockerOverItsCellIsOfferedForRemovalAndConfirmingFreesTheCell) {
    GameCell& ground = game.CellAt(kGround.x, kGround.y);
    // Spawned directly, with no builder and no supplies involved, so the test covers removal
    // alone.
    Blocker* blocker = game.Level().SpawnBlocker(ground, 1);
    ASSERT_NE(blocker, nullptr);
    // Kept as a pointer, because the popup must hold this same record and not an equal one.
    const auto data = blocker->BlockerData;
    game.Frames(1);
    TapCell(kGround);
    ASSERT_TRUE(Removal().IsOpened()) << "the blocker, not the cell, is what the tap found";
    EXPECT_FALSE(Blockers().IsOpened());
    EXPECT_EQ(Removal().BlockerData, data) << "the very record";
    EXPECT_EQ(Removal().Text->text, "Remove blocker ?");

    game.TapButton(Removal(), *Removal().ConfirmButton);  // on its caption
    Settle();
    EXPECT_TRUE(game.Level().Blockers.empty());
    EXPECT_EQ(ground.CellType, GameCell::CellTypeEnum::Walkable);
    EXPECT_EQ(SoundPlays("blocker_killed"), 1);
    EXPECT_EQ(Removal().BlockerData, nullptr);

    // This tap checks more than the cell type above: the ray must no longer find the removed
    // blocker, and the cell must take a new one.
    TapCell(kGround);
    EXPECT_TRUE(Blockers().IsOpened()) << "free ground again offers a blocker";
}

TEST_F(LevelCommandsTest, ASlotSendsTheEngineerAndABuiltTowerIsOfferedForRemoval) {
    TapCell(kSlot);
    EXPECT_TRUE(Towers().IsOpened());
    EXPECT_FALSE(Blockers().IsOpened()) << "the slot's tower is found before its cell";
    EXPECT_TRUE(game.Scene().HasTowerSelectedCallback());
    // Closing without a choice must cost nothing and leave the slot as it was, since the tower
    // spawned next goes on the same cell.
    game.TapButton(Towers(), *Towers().CloseButton);
    Settle();
    EXPECT_FALSE(Towers().IsOpened());
    EXPECT_EQ(game.Supplies(), 0);

    GameCell& slot = game.CellAt(kSlot.x, kSlot.y);
    // The tower is put up without the engineer or a payment, so the supplies play no part in its
    // removal.
    Tower* tower = game.Level().SpawnTower(slot, 1);
    ASSERT_NE(tower, nullptr);
    game.Frames(1);
    TapCell(kSlot);
    ASSERT_TRUE(Removal().IsOpened());
    EXPECT_EQ(Removal().TowerData, tower->TowerData);
    EXPECT_EQ(Removal().Text->text, "Remove tower ?");
    int invalidated = 0;
    // Connected only after the tower was spawned, so the count holds what the removal announces
    // and nothing from the building.
    auto heard = game.Level().OnInvalidatePath.Connect([&] { ++invalidated; });
    game.TapButton(Removal(), *Removal().ConfirmButton);
    Settle();
    EXPECT_TRUE(game.Level().Towers.empty());
    EXPECT_EQ(SoundPlays("tower_killed"), 1);
    EXPECT_EQ(invalidated, 1);
    // Removal does not leave a bare cell: the cell stays of type Tower and gets an unbuilt tower
    // again. It is an ASSERT because the next line dereferences the tower.
    ASSERT_NE(slot.Tower.Get(), nullptr) << "an empty slot is back";
    EXPECT_FALSE(slot.Tower->IsBuilt);
    EXPECT_EQ(slot.CellType, GameCell::CellTypeEnum::Tower);
}

TEST_F(LevelCommandsTest, ObstaclesAndSpawnPointsTakeNoCommand) {
    // The last string is row 0, so the rock in the first string is at (0, 2) and the spawn point
    // in the second at (5, 1).
    game.PlayMap({"r.....", "..B..1", "......"}, "\"r\": {\"Obstacle\": \"Rock\"}");
    TapCell({0, 2});
    TapCell({5, 1});
    game.Frames(5);
    EXPECT_FALSE(Towers().IsOpened());
    EXPECT_FALSE(Blockers().IsOpened());
    EXPECT_FALSE(Removal().IsOpened());
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Builder().IsIdle());
}

TEST_F(LevelCommandsTest, ASlotNoPathReachesShakesTheEngineerAndSaysThePathIsBlocked) {
    // The slot is at (1, 2) and the base at (3, 0). Rocks at (0, 2), (2, 2) and the three cells
    // below the slot's row close it in completely.
    game.PlayMap({"rTr...", "rrr...", "...B.."}, "\"r\": {\"Obstacle\": \"Rock\"}");
    CharacterPanel* panel = nullptr;
    for (CharacterPanel* p :
         game.Scene().LevelScreen->GetSceneObject().GetComponentsInChildren<CharacterPanel>()) {
        // Id 1 is the engineer's definition id, so this is the portrait expected to shake.
        if (p->DefId == 1)
            panel = p;
    }
    ASSERT_NE(panel, nullptr);
    auto* rect = panel->GetComponent<platform::RectTransform>();
    const glm::vec2 rest = rect->anchoredPosition;

    TapCell({1, 2});
    EXPECT_FALSE(Towers().IsOpened());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Path is blocked !"}));
    bool moved = false;
    // Every frame is looked at, since a shaking portrait may pass through its resting place in any
    // single one.
    for (int i = 0; i < 15; ++i) {
        game.Frame();
        moved = moved || rect->anchoredPosition != rest;
    }
    EXPECT_TRUE(moved) << "the engineer's portrait shakes";
    game.Frames(20);
    // An exact comparison: the shake must put back the stored position and not merely end close to
    // it.
    EXPECT_EQ(rect->anchoredPosition, rest) << "and settles where it was";
}

TEST_F(LevelCommandsTest, ABusyBuilderSaysSoForThreeSeconds) {
    game.Models().Currencies.SetAmount(Currency::SUPPLY, 5);
    TapCell(kGround);
    ChooseBlocker(1);
    ASSERT_FALSE(Builder().IsIdle());
    // The neighbouring cell is free ground too, so only the builder's being busy can keep the menu
    // shut.
    TapCell({4, 1});
    EXPECT_FALSE(Blockers().IsOpened());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Builder is busy !"}));
    IngameMessages* host = game.Scene().GetSceneObject().GetComponentInChildren<IngameMessages>();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->MessageCount(), 1);
    // 175 frames are about 2.92 s and the 10 after them make about 3.08 s, so the two checks stand
    // just before and just after the three seconds.
    game.Frames(175);
    EXPECT_EQ(host->MessageCount(), 1);
    game.Frames(10);
    EXPECT_EQ(host->MessageCount(), 0) << "gone after its three seconds";
}

TEST_F(LevelCommandsTest, ABlockerIsBoughtOnlyWithEnoughSuppliesAndPaidWhenTheBuilderLeaves) {
    // Read from the sheet so that the test follows a change of price. One supply less and exactly
    // the price are the two sides of the condition.
    const int cost = game.Definitions().Blockers.GetInt(1, "Blocker Cost");
    game.Models().Currencies.SetAmount(Currency::SUPPLY, cost - 1);
    TapCell(kGround);
    ChooseBlocker(1);
    EXPECT_EQ(game.Supplies(), cost - 1) << "too few: nothing spent";
    EXPECT_TRUE(Builder().IsIdle());
    EXPECT_FALSE(game.Scene().HasBlockerSelectedCallback()) << "the pending build is used up";
    EXPECT_TRUE(Messages().empty());

    game.Models().Currencies.SetAmount(Currency::SUPPLY, cost);
    TapCell(kGround);
    ChooseBlocker(1);
    EXPECT_EQ(game.Supplies(), 0);
    EXPECT_FALSE(Builder().IsIdle()) << "on its way, or already at work next door";
    // The payment is taken at once, but the blocker stands only when the builder has done the
    // work, so this has to wait.
    EXPECT_TRUE(game.FramesUntil([&] { return !game.Level().Blockers.empty(); }));
    EXPECT_EQ(game.Level().Blockers.front()->BlockerData->BlockerId, 1);
}

TEST_F(LevelCommandsTest, NothingIsPaidForACharacterThatCanNoLongerGo) {
    // 100 is more than either build costs, so a refusal can only come from the character's death.
    game.Models().Currencies.SetAmount(Currency::SUPPLY, 100);
    TapCell(kSlot);
    ASSERT_TRUE(Towers().IsOpened());
    // The character dies after the menu opened, so a check made only on opening would miss it; the
    // choice itself must look again before paying.
    Engineer().DoDamage(10000.0f);  // dies while the menu is open
    ChooseTower(1);
    EXPECT_EQ(game.Supplies(), 100);
    EXPECT_TRUE(Messages().empty()) << "a dead character refuses silently";

    TapCell(kGround);
    ASSERT_TRUE(Blockers().IsOpened());
    Builder().DoDamage(10000.0f);
    ChooseBlocker(1);
    EXPECT_EQ(game.Supplies(), 100);
}

TEST_F(LevelCommandsTest, AKilledCharacterTakesNoCommandAndSaysNothing) {
    Carrier().DoDamage(10000.0f);
    TapCell(kGas);
    game.Frames(3);
    EXPECT_TRUE(Carrier().IsIdle());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LevelCommandsTest, AnOpenMenuAndItsPendingBuildGoWithTheirLevel) {
    TapCell(kSlot);
    ASSERT_TRUE(Towers().IsOpened());
    // Handles are taken while both objects live. Unlike a plain pointer, a handle can be tested
    // after its object is gone, as the check on level below does.
    platform::Handle<Level> level(&game.Level());
    platform::Handle<GameCell> cell(&game.CellAt(kSlot.x, kSlot.y));
    // With supplies at hand, a build that wrongly went through would show as a payment.
    game.Models().Currencies.SetAmount(Currency::SUPPLY, 100);
    LevelLoader::Instance(*game.engine)->UnloadLevel();
    game.Frames(2);
    EXPECT_FALSE(Towers().IsOpened());
    EXPECT_FALSE(game.Scene().HasTowerSelectedCallback());
    EXPECT_FALSE(level) << "the level is gone";
    // Calls the command directly with the outdated handles, as a late callback would. It must
    // return without spending.
    LevelCommands::TowerChosen(level, cell, 1);  // a build kept from before
    EXPECT_EQ(game.Supplies(), 100);
}

TEST_F(LevelCommandsTest, ACostTheSheetCannotGiveRefusesTheBuildNamingTheCell) {
    std::ifstream file(std::string(ZD_SOURCE_ASSETS) + "/Definitions/Tower.csv");
    std::stringstream text;
    text << file.rdbuf();
    std::string sheet = text.str();
    // One price is no number and the other is below zero. The patterns include the commas around
    // the price, so the whole cell is replaced.
    for (auto [from, to] : {std::pair{"1,Machine Gun,20,", "1,Machine Gun,lots,"},
                            {"2,Cannon,45,", "2,Cannon,-5,"}}) {
        // A missing pattern stops the test here, because replace throws when given npos as its
        // position.
        ASSERT_NE(sheet.find(from), std::string::npos);
        sheet.replace(sheet.find(from), std::string(from).size(), to);
    }
    game.Definitions().Tower.Load(CSVStaticParser::ParseCSV(sheet));
    game.Models().Currencies.SetAmount(Currency::SUPPLY, 100);

    platform::LogCapture log;
    // The second round can use the same slot, because the refused first build leaves it empty and
    // the engineer idle.
    for (int id : {1, 2}) {
        TapCell(kSlot);
        ChooseTower(id);
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "Sheet Tower, row 1, column \"Tower Cost\": \"lots\" is not a cost; "
                             "the tower is not built"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "Sheet Tower, row 2, column \"Tower Cost\": \"-5\" is not a cost"));
    EXPECT_EQ(game.Supplies(), 100) << "neither is free, neither is paid";
    EXPECT_TRUE(Engineer().IsIdle());
}

TEST_F(LevelCommandsTest, ASecondTapOnAClosingMenuDoesNothing) {
    game.Models().Currencies.SetAmount(Currency::SUPPLY, 100);
    const int cost = game.Definitions().Tower.GetInt(1, "Tower Cost");
    TapCell(kSlot);
    // The card's centre is final only at full scale, and both taps use the point read then.
    game.FramesUntil(
        [&] { return Towers().ScreenContent->GetTransform().localScale == glm::vec3(1.0f); });
    const glm::vec2 card = playtest::PlayedLevel::CentreOf(*Towers().CardOf(1)->Button);
    // Tap is used because TapButton would first wait for the menu to stand still, which a closing
    // menu does not.
    game.Tap(card);
    game.Tap(card);  // the menu is still on its way out
    Settle();
    EXPECT_EQ(game.Supplies(), 100 - cost) << "paid once";
    EXPECT_EQ(Engineer().State, CharacterEngineer::StateEnum::OnPathToTower);
    EXPECT_FALSE(Blockers().IsOpened()) << "and the second tap reached nothing behind";
}

TEST_F(LevelCommandsTest, EveryVisibleElementOfTheInterfaceKeepsPressesOffTheWorld) {
    auto& canvas = game.engine->Service<platform::UiCanvasService>();
    int checked = 0;
    for (platform::Graphic* graphic :
         game.Scene().LevelScreen->GetSceneObject().GetComponentsInChildren<platform::Graphic>()) {
        const auto* label = dynamic_cast<platform::Label*>(graphic);
        // Disabled graphics and labels without text show nothing, so they need not stop a press.
        if (!graphic->IsEnabled() || (label && label->text.empty()))
            continue;
        const glm::vec2 at = playtest::PlayedLevel::CentreOf(*graphic);
        SCOPED_TRACE(graphic->GetSceneObject().GetName());
        EXPECT_TRUE(graphic->raycastTarget);
        // Any hit will do, since another element may lie over this one's centre.
        EXPECT_NE(canvas.Raycast(at), nullptr);
        game.Press(at);
        EXPECT_FALSE(WorldMouseEvents::IsPointerDown);
        // This completes a real click, so buttons act as the loop passes over them.
        game.Release(at);
        ++checked;
    }
    // Keeps the test from passing because the loop found little or nothing to check.
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(Messages().empty());
    // The pause button among them paused the level under its popup: play on first.
    game.Scene().OnContinue();
    Settle();
    // A tap on free ground does reach the level.
    TapCell(kGround);
    EXPECT_TRUE(Blockers().IsOpened());
}

TEST_F(LevelCommandsTest, EscapeClosesTheOpenMenuWithoutAChoice) {
    TapCell(kSlot);
    ASSERT_TRUE(Towers().IsOpened());
    game.engine->GetInput().KeyDown(27);
    game.Frame();
    game.engine->GetInput().KeyUp(27);
    EXPECT_FALSE(Towers().IsOpened());
    // The pending build outlives a plain close, whereas a refused choice uses it up and unloading
    // the level drops it.
    EXPECT_TRUE(game.Scene().HasTowerSelectedCallback()) << "closing drops nothing";
    EXPECT_TRUE(Engineer().IsIdle());
}

}  // namespace
}  // namespace game
