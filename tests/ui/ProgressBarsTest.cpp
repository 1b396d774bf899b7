// The health and build bars over the level: a small canvas with a known camera for the widgets
// themselves, and the booted game for the bars the level's events make.
#include "ui/ProgressBars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/PlayedLevel.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/BuildProgressBar.h"
#include "ui/CharacterIcon.h"
#include "ui/FreeSlotIcon.h"
#include "ui/ProgressBarPrefabs.h"
#include "ui/TargetHpProgressBar.h"
#include "ui/TowerCard.h"
#include "ui/TowerMenu.h"
#include "ui/UiTestSupport.h"
#include "units/Blocker.h"
#include "units/CharacterCarrier.h"
#include "units/CharacterEnemy.h"
#include "units/CharacterEngineer.h"
#include "units/CharacterOffset.h"
#include "units/PlayableCharacter.h"
#include "units/Resource.h"
#include "units/Tower.h"

namespace game {
namespace {

// A target that is nothing but its numbers.
class Dummy : public platform::Component, public ITargetable {
public:
    platform::SceneObject& SceneObject() const override { return GetSceneObject(); }
    float MaxHP() const override { return maxHp; }
    float HP() const override { return hp; }
    // Health may fall below zero, and the kill flag stays as it was: 130 damage to 100 leaves -30
    // and returns true, while IsKilled still says false. A test that wants the target dead sets
    // the flag itself.
    bool DoDamage(float p_damage) override {
        hp -= p_damage;
        return hp <= 0.0f;
    }
    bool IsKilled() const override { return killed; }
    std::string HitFX() const override { return {}; }

    // The fields are public so that tests can set pairs that damage alone would not produce, such
    // as 25 health of 20.
    float maxHp = 100.0f;
    float hp = 100.0f;
    bool killed = false;
};

const platform::Color& FillColour(const TargetHpProgressBar& p_bar) {
    return p_bar.ProgressBar->GetComponent<platform::UiImage>()->color;
}
float FillWidth(const TargetHpProgressBar& p_bar) {
    return p_bar.ProgressBar->GetSize().x;
}
// Parents count here, so a bar under an inactive layer is reported as hidden. That is why the
// fixture below has to activate the layer itself.
bool Shown(const platform::Component& p_widget) {
    return p_widget.GetSceneObject().IsActiveInHierarchy();
}

// A 1920 x 1080 canvas with the bars' layer, and a camera 10 units over the origin looking
// straight down.
class BarsOnACanvasTest : public ::testing::Test {
protected:
    BarsOnACanvasTest() {
        // The templates have to be registered before NewBar can instantiate one by its path.
        ProgressBarPrefabs::Register(ui.engine.GetResources());
        platform::SceneObject& cameraObject = ui.engine.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        camera = &cameraObject.AddComponent<platform::Camera>();
        cameraObject.GetTransform().localPosition = {0.0f, 10.0f, 0.0f};
        // The camera looks along the world's Y axis, which therefore cannot serve as the up
        // direction. +Z is given instead and becomes the top of the screen.
        cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        platform::Canvas& canvas = platform::UiFactory::CreateCanvas(ui.engine);
        bars = &ProgressBarPrefabs::BuildLayer(canvas.GetSceneObject());
        // No level here: the layer is shown by hand.
        bars->GetSceneObject().SetActive(true);
    }

    Dummy& NewTarget(glm::vec3 p_at) {
        platform::SceneObject& object = ui.engine.CreateObject("Dummy");
        object.GetTransform().localPosition = p_at;
        return object.AddComponent<Dummy>();
    }
    // The target is set before the frame runs, because that frame is when the bar takes its place
    // and size from it. The bar returned is ready to be measured.
    TargetHpProgressBar& NewBar(Dummy& p_target) {
        platform::SceneObject* object = ui.engine.GetResources().Instantiate(
            ProgressBars::kDefaultHpBarTemplate, &bars->GetSceneObject());
        auto& bar = *object->GetComponent<TargetHpProgressBar>();
        bar.Target = ITargetable::HandleOf(&p_target);
        ui.Frames(1);
        return bar;
    }
    // The ground point seen at viewport point p_viewport.
    glm::vec3 Seen(glm::vec2 p_viewport) const {
        // The third component is the distance from the camera. It equals the camera's height of
        // 10, so the point lies on the plane y = 0.
        return camera->ViewportToWorldPoint({p_viewport, 10.0f});
    }

    testing::UiHarness ui;
    platform::Camera* camera = nullptr;
    ProgressBars* bars = nullptr;
};

TEST_F(BarsOnACanvasTest, ABarStandsAHundredUnitsAboveWhereItsTargetIsSeen) {
    struct Case {
        glm::vec2 viewport;
        glm::vec2 anchored;  // from the canvas centre
    };
    // The offset is the distance from the viewport's centre scaled to the canvas, plus 100
    // upwards. For (0.75, 0.25) that is 0.25 * 1920 = 480 across and -0.25 * 1080 + 100 = -170 up.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.0f, 100.0f}},
        {{0.75f, 0.25f}, {480.0f, -170.0f}},
        {{0.1f, 0.9f}, {-768.0f, 532.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.viewport.x << ", " << c.viewport.y);
        Dummy& target = NewTarget(Seen(c.viewport));
        TargetHpProgressBar& bar = NewBar(target);
        const glm::vec2 at = bar.GetComponent<platform::RectTransform>()->anchoredPosition;
        EXPECT_NEAR(at.x, c.anchored.x, 0.05f);
        EXPECT_NEAR(at.y, c.anchored.y, 0.05f);
    }
}

TEST_F(BarsOnACanvasTest, ABarFollowsItsTargetsCharacterOffsetAndTheCamera) {
    Dummy& target = NewTarget(Seen({0.5f, 0.5f}));
    platform::SceneObject& model = target.GetSceneObject().CreateChild("Model");
    // This component marks the child whose position the bar follows in place of the target's own.
    // The target stays at the centre, so a bar that ignored the child would stand at (0, 100) and
    // not at (-480, 370).
    model.AddComponent<CharacterOffset>();
    model.GetTransform().SetPosition(Seen({0.25f, 0.75f}));
    TargetHpProgressBar& bar = NewBar(target);
    // A reference, so each check below reads the position as the latest frame left it.
    const auto& at = bar.GetComponent<platform::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, -480.0f, 0.05f);
    EXPECT_NEAR(at.y, 370.0f, 0.05f);

    model.GetTransform().SetPosition(Seen({0.5f, 0.5f}));
    ui.Frames(1);
    EXPECT_NEAR(at.x, 0.0f, 0.05f) << "the model moved";
    camera->GetTransform().localPosition.x -= 2.0f;  // the view slides left
    ui.Frames(1);
    // The model stays where it is while the view moves left, so it is seen further to the right.
    // The exact shift depends on the camera's projection, so only the direction and a minimum are
    // checked.
    EXPECT_GT(at.x, 10.0f) << "the camera moved";
}

TEST_F(BarsOnACanvasTest, TheFillIsAsWideAsTheHealthLeft) {
    struct Case {
        float hp, maxHp;
        float part;  // of the full width
    };
    // The share is held between 0 and 1: 25 of 20 would be 1.25 and gives a full bar, -30 of 100
    // gives an empty one.
    const Case cases[] = {
        {50.0f, 100.0f, 0.5f},  {100.0f, 100.0f, 1.0f}, {0.0f, 100.0f, 0.0f},
        {-30.0f, 100.0f, 0.0f},  // hit below zero: an empty bar, not a reversed one
        {25.0f, 20.0f, 1.0f},
    };
    Dummy& target = NewTarget(Seen({0.5f, 0.5f}));
    TargetHpProgressBar& bar = NewBar(target);
    // A zero width would make every comparison below pass with 0 on both sides.
    ASSERT_GT(bar.Width(), 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hp << " of " << c.maxHp);
        target.hp = c.hp;
        target.maxHp = c.maxHp;
        ui.Frames(1);
        EXPECT_FLOAT_EQ(FillWidth(bar), c.part * bar.Width());
        EXPECT_FLOAT_EQ(bar.ProgressBar->GetSize().y, bar.Height());
    }
    // With no maximum there is no share to compute, so the fill keeps its last width. The last
    // case above left it full, which is why the full width is expected; a new case at the end of
    // the table would have to do the same.
    target.hp = 10.0f;
    target.maxHp = 0.0f;
    ui.Frames(1);
    EXPECT_FLOAT_EQ(FillWidth(bar), bar.Width()) << "no max HP: the size it had";
}

TEST_F(BarsOnACanvasTest, ABarHidesForGoodInTheFrameItsTargetIsKilledOrGone) {
    // Two targets for the two ways a target can end: one still exists but reports itself killed,
    // the other has its object destroyed.
    Dummy& killed = NewTarget(Seen({0.5f, 0.5f}));
    Dummy& destroyed = NewTarget(Seen({0.5f, 0.5f}));
    TargetHpProgressBar& killedBar = NewBar(killed);
    TargetHpProgressBar& goneBar = NewBar(destroyed);
    ASSERT_TRUE(Shown(killedBar));
    ASSERT_TRUE(Shown(goneBar));

    killed.killed = true;
    destroyed.GetSceneObject().Destroy();
    ui.Frames(1);
    EXPECT_FALSE(Shown(killedBar)) << "killed";
    EXPECT_FALSE(Shown(goneBar)) << "queued for destruction";
    // Taking the kill back must not revive the bar, since hiding is final.
    killed.killed = false;
    ui.Frames(1);
    EXPECT_FALSE(Shown(killedBar)) << "it stays hidden";
}

TEST_F(BarsOnACanvasTest, AnUnknownKindKeepsTheTemplatesLookAndNoPortrait) {
    TargetHpProgressBar& bar = NewBar(NewTarget(Seen({0.5f, 0.5f})));
    // The icon is expected to be inactive, so the search has to include inactive children.
    const CharacterIcon* icon = bar.GetSceneObject().GetComponentInChildren<CharacterIcon>(true);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->GetSceneObject().IsActiveSelf());
    // A Dummy is none of the kinds that have a colour of their own, so the template's white
    // remains.
    EXPECT_EQ(FillColour(bar), platform::Colors::White);
}

TEST_F(BarsOnACanvasTest, AZombiesBarIsInTheEnemyColourWithoutAPortrait) {
    platform::SceneObject& object = ui.engine.CreateObject("Zombie");
    auto& zombie = object.AddComponent<CharacterEnemy>();
    platform::SceneObject* widget = ui.engine.GetResources().Instantiate(
        ProgressBars::kDefaultHpBarTemplate, &bars->GetSceneObject());
    auto& bar = *widget->GetComponent<TargetHpProgressBar>();
    bar.Target = ITargetable::HandleOf(&zombie);
    // No frame runs in this test, so the colour and the hidden portrait must come from this call
    // alone.
    bar.Prepare();
    EXPECT_EQ(FillColour(bar), bars->EnemyColor);
    EXPECT_FALSE(bar.GetSceneObject()
                     .GetComponentInChildren<CharacterIcon>(true)
                     ->GetSceneObject()
                     .IsActiveSelf());
}

TEST_F(BarsOnACanvasTest, WidgetsCatchNoPresses) {
    // A bar with a live target shares the layer with the bare templates instantiated below, and
    // must still be shown at the end.
    TargetHpProgressBar& bar = NewBar(NewTarget(Seen({0.5f, 0.5f})));
    for (const char* path :
         {ProgressBars::kDefaultHpBarTemplate, ProgressBars::kDefaultBuildBarTemplate,
          ProgressBars::kDefaultFreeSlotIconTemplate}) {
        SCOPED_TRACE(path);
        platform::SceneObject* widget =
            ui.engine.GetResources().Instantiate(path, &bars->GetSceneObject());
        // Inactive graphics are included, so a portrait that is hidden now cannot start to catch
        // presses once it is shown.
        for (auto* graphic : widget->GetComponentsInChildren<platform::Graphic>(true))
            EXPECT_FALSE(graphic->raycastTarget) << graphic->GetName();
    }
    EXPECT_TRUE(Shown(bar));
}

// The booted game on level 1: base (5, 3), gas (5, 6) of 30, supplies (2, 1), tower slots
// (2, 4) and (8, 4).
class LevelBarsTest : public ::testing::Test {
protected:
    // The layer is inactive while no level is loaded, so the search includes inactive objects.
    ProgressBars& Bars() {
        return *game.Scene().GetSceneObject().GetComponentInChildren<ProgressBars>(true);
    }
    // Finds a bar by the address of its target. A handle in the list may have lost its bar, so it
    // is tested before the target is read. Null means that no bar follows this target.
    TargetHpProgressBar* BarOf(const ITargetable& p_target) {
        for (const auto& handle : Bars().HpProgressBars()) {
            if (TargetHpProgressBar* bar = handle.Get(); bar && bar->Target.Get() == &p_target)
                return bar;
        }
        return nullptr;
    }
    const CharacterIcon& Portrait(const TargetHpProgressBar& p_bar) {
        return *p_bar.GetSceneObject().GetComponentInChildren<CharacterIcon>(true);
    }
    // The cell must hold a resource, as (5, 6) and (2, 1) do, because the handle is dereferenced
    // unchecked.
    Resource& ResourceAt(int p_column, int p_row) { return *game.CellAt(p_column, p_row).Resource; }

    playtest::PlayedLevel game;
};

TEST_F(LevelBarsTest, EveryTargetGetsABarTintedAndMarkedByItsKind) {
    ProgressBars& bars = Bars();
    EXPECT_TRUE(bars.GetSceneObject().IsActiveSelf()) << "shown with the level";
    // One bar for each of the three playable characters and one for each resource slot; no tower
    // or blocker has been spawned yet.
    EXPECT_EQ(bars.HpProgressBars().size(), 3u + game.Level().ResourceSlots.size());
    ASSERT_EQ(bars.FreeSlotIcons().size(), game.Level().TowerSlots.size());
    for (const auto& icon : bars.FreeSlotIcons())
        EXPECT_TRUE(Shown(*icon)) << "an empty slot";

    for (const auto& handle : game.Level().PlayableCharacters) {
        PlayableCharacter& character = *handle;
        SCOPED_TRACE(character.DefinitionId);
        TargetHpProgressBar* bar = BarOf(character);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(FillColour(*bar), bars.CharactersColor);
        EXPECT_TRUE(Portrait(*bar).GetSceneObject().IsActiveSelf());
        EXPECT_EQ(Portrait(*bar).DefId, character.DefinitionId);
    }
    struct Case {
        const char* kind;
        ITargetable* target;
        platform::Color color;
        // The definition id of the character who works on this kind: 3, the carrier, for
        // resources; 1, the engineer, for towers; 2, the builder, for blockers.
        int portrait;
    };
    // Both are spawned directly, without a menu or supplies, and the frame below gives their bars
    // time to take on their look.
    Tower* tower = game.Level().SpawnTower(game.CellAt(8, 4), 1);
    Blocker* blocker = game.Level().SpawnBlocker(game.CellAt(5, 1), 1);
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(blocker, nullptr);
    game.Frames(1);
    const Case cases[] = {
        {"gas", &ResourceAt(5, 6), bars.GasColor, 3},
        {"supplies", &ResourceAt(2, 1), bars.SupplyColor, 3},
        {"tower", tower, bars.TowerColor, 1},
        {"blocker", blocker, bars.BlockerColor, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TargetHpProgressBar* bar = BarOf(*c.target);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(FillColour(*bar), c.color);
        EXPECT_EQ(Portrait(*bar).DefId, c.portrait);
        EXPECT_TRUE(Portrait(*bar).GetSceneObject().IsActiveSelf());
        // Damage is half of the maximum and each target starts at full health, so exactly half the
        // width must remain.
        c.target->DoDamage(c.target->MaxHP() / 2.0f);
        game.Frame();
        EXPECT_FLOAT_EQ(FillWidth(*bar), bar->Width() / 2.0f) << "half health, half width";
    }
    // The icons stand in the order of the tower slots, so the last one belongs to (8, 4), where
    // the tower was spawned.
    EXPECT_FALSE(Shown(*bars.FreeSlotIcons().back())) << "its tower is built";
}

TEST_F(LevelBarsTest, AResourceBarShrinksWithEveryTripAndGoesWithTheResource) {
    Resource& gas = ResourceAt(5, 6);
    TargetHpProgressBar* bar = BarOf(gas);
    ASSERT_NE(bar, nullptr);
    // The handle becomes empty when the object is destroyed. The plain pointer would dangle, so
    // the wait at the end uses the handle.
    platform::Handle<platform::SceneObject> barObject(&bar->GetSceneObject());
    const float full = bar->Width();
    EXPECT_FLOAT_EQ(FillWidth(*bar), full);
    const size_t bars = Bars().HpProgressBars().size();

    auto& carrier = *game.Level().GetPlayableCharacter<CharacterCarrier>();
    const float load =
        static_cast<float>(game.Definitions().Character.GetInt(3, "Character Carrying Capacity"));
    for (int trip = 1; trip <= 2; ++trip) {
        // The share left after this trip. With 30 gas and a load of 10 it is 0.667 after the first
        // trip and 0.333 after the second.
        const float left = 1.0f - static_cast<float>(trip) * load / gas.MaxHP();
        game.TapCell(5, 6);
        // Half a unit of slack keeps float rounding from stalling the wait: the first trip ends it
        // once the health is below 20.5.
        ASSERT_TRUE(game.FramesUntil([&] { return gas.HP() < left * gas.MaxHP() + 0.5f; }));
        // The health may have changed after the bar's last update, so one more frame lets the fill
        // catch up.
        game.Frame();
        EXPECT_NEAR(FillWidth(*bar), left * full, 0.01f);
        // The carrier has to finish this trip before the next tap can send it out again.
        ASSERT_TRUE(game.FramesUntil([&] { return carrier.IsIdle(); }));
    }
    // One load left: the next trip empties it.
    gas.DoDamage(gas.HP() - load);
    // With 30 gas and loads of 10 the two trips already leave one load, and the damage above is 0.
    // It matters only if the definitions give a larger reserve or a smaller load.
    game.TapCell(5, 6);
    ASSERT_TRUE(game.FramesUntil([&] { return !barObject; })) << "destroyed with the resource";
    EXPECT_EQ(Bars().HpProgressBars().size(), bars - 1);
}

TEST_F(LevelBarsTest, ABuildBarStartsEmptyAndIsFullWhenTheBuildCompletes) {
    game.Models().Currencies.SetAmount(Currency::SUPPLY, 100);
    game.TapCell(2, 4);
    game.TapButton(*game.Scene().TowerMenu, *game.Scene().TowerMenu->CardOf(1)->Button);
    // The bar does not have to exist as soon as the card is tapped, so the test waits for it. The
    // reference taken next is read again after the build, so the bar must outlive it.
    ASSERT_TRUE(game.FramesUntil([&] { return !Bars().BuildBars().empty(); }));
    BuildProgressBar& bar = *Bars().BuildBars().front();
    GameCell& slot = game.CellAt(2, 4);

    // A bar in the list need not be visible yet, and the build time is read only once it is.
    ASSERT_TRUE(game.FramesUntil([&] { return bar.IsShown(); }));
    const float buildTime = slot.BuildProgressMax;
    ASSERT_GT(buildTime, 0.0f);
    // Up to two frames of a sixtieth of a second may have passed already. A build time of 2 would
    // allow (2 / 60) / 2, or a sixtieth of the width.
    EXPECT_LE(bar.ProgressBar->GetSize().x, bar.Width() * (2.0f / 60.0f) / buildTime + 0.01f)
        << "it starts empty";
    float widest = 0.0f;
    // Widths are sampled only while the bar is visible, so a bar that jumped to full only after
    // hiding would not reach the 98 percent asked for below.
    ASSERT_TRUE(game.FramesUntil([&] {
        if (bar.IsShown())
            widest = std::max(widest, bar.ProgressBar->GetSize().x);
        return slot.Tower->IsBuilt;
    }));
    EXPECT_FLOAT_EQ(bar.ProgressBar->GetSize().x, bar.Width()) << "full as the tower goes up";
    EXPECT_GT(widest, bar.Width() * 0.98f);
    EXPECT_FALSE(bar.IsShown()) << "nothing remains";
    game.Frame();
    EXPECT_FALSE(Shown(*Bars().FreeSlotIcons().front())) << "the slot is no longer free";
}

TEST_F(LevelBarsTest, UnloadingTheLevelRemovesEveryWidgetAndALoadBringsThemBack) {
    // The layer survives the unloading and is only hidden, so this reference stays good for the
    // whole test.
    ProgressBars& bars = Bars();
    const size_t hpBars = bars.HpProgressBars().size();
    // Makes sure there is something to remove, as the checks for emptiness below would otherwise
    // prove nothing.
    ASSERT_GT(hpBars, 3u);
    ASSERT_GT(bars.GetSceneObject().ChildCount(), 0);

    LevelLoader::Instance(*game.engine)->UnloadLevel();
    EXPECT_TRUE(bars.HpProgressBars().empty());
    EXPECT_TRUE(bars.BuildBars().empty());
    EXPECT_TRUE(bars.FreeSlotIcons().empty());
    EXPECT_FALSE(bars.GetSceneObject().IsActiveSelf());
    // The lists are empty at once, but the widgets' objects are only required to be gone after a
    // frame.
    game.Frame();
    EXPECT_EQ(bars.GetSceneObject().ChildCount(), 0);

    game.Scene().OnLevelLoad(1);
    game.Frames(2);
    EXPECT_TRUE(bars.GetSceneObject().IsActiveSelf());
    // The same number as before: no bar is missing, and none is left over from the first load.
    EXPECT_EQ(bars.HpProgressBars().size(), hpBars);
    EXPECT_EQ(bars.FreeSlotIcons().size(), 2u);
}

TEST_F(LevelBarsTest, ALayerDestroyedMidLevelStopsListening) {
    Level& level = game.Level();
    // Other parts of the game may listen to these events too, so the counts are compared with
    // their earlier values and not with zero.
    const int spawned = level.OnTargetableSpawned.Count();
    const int unloaded = level.OnLevelUnloaded.Count();
    // The immediate form destroys the layer within the call, so the counts can be checked without
    // running a frame.
    game.engine->DestroyImmediate(Bars().GetSceneObject());
    EXPECT_EQ(level.OnTargetableSpawned.Count(), spawned - 1);
    EXPECT_EQ(level.OnLevelUnloaded.Count(), unloaded - 1);
    // The capture starts once the layer is gone. The spawn and the unload that follow raise the
    // two events it used to listen to, and a listener left behind could show up as a logged error.
    platform::LogCapture log;
    EXPECT_NE(level.SpawnBlocker(game.CellAt(5, 1), 1), nullptr);
    game.Frame();
    LevelLoader::Instance(*game.engine)->UnloadLevel();
    game.Frame();
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.level, platform::LogLevel::Error) << entry.message;
}

}  // namespace
}  // namespace game
