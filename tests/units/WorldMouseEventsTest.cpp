/*
 * Feeds simulated pointer input to a HUD canvas and checks which presses reach the game world
 * behind it. The result is read from three static flags, which a recording component copies once
 * in Update and once in LateUpdate, so each recorded entry stands for one frame. Press and Release
 * queue their input and then run a frame, and the tests compare the recorded sequence with the
 * expected one. As the flags are static and outlive a test, the fixture clears them both before
 * and after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/input/WorldPointerHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "units/WorldMouseEvents.h"

namespace game {
namespace {

using platform::Engine;

// The order matters to the brace lists in the tests: {true, false, true} is the frame of a press,
// {false, true, false} that of a release.
struct Flags {
    bool down, up, held;
    bool operator==(const Flags&) const = default;
};

// Reads the flags as a per-frame reader of the level would, in Update and in LateUpdate.
class FlagReader : public platform::Component {
public:
    void Update() override { updates.push_back(Read()); }
    void LateUpdate() override { lates.push_back(Read()); }
    static Flags Read() {
        return {WorldMouseEvents::IsPointerDown, WorldMouseEvents::IsPointerUp,
                WorldMouseEvents::IsPointer};
    }
    std::vector<Flags> updates, lates;
};

// Stands for something clickable in the level and counts the clicks its collider receives.
class WorldClick : public platform::Component, public platform::WorldPointerHandler {
public:
    void OnMouseUpAsButton() override { ++clicks; }
    int clicks = 0;
};

class WorldMouseEventsTest : public ::testing::Test {
protected:
    // The area must be the first child of the HUD: elements made later lie in front of it and take
    // the pointer first, and one test fetches it as child 0.
    WorldMouseEventsTest() {
        WorldMouseEvents::IsPointerDown = WorldMouseEvents::IsPointerUp =
            WorldMouseEvents::IsPointer = false;
        engine.GetInput().screenWidth = 1920;
        engine.GetInput().screenHeight = 1080;
        reader = &engine.CreateObject("Reader").AddComponent<FlagReader>();
        // The HUD: the world area first, a button in front of it.
        WorldMouseEvents::CreateArea(hud.GetSceneObject());
        button = &platform::UiFactory::CreateButton(hud.GetSceneObject(), "Pause", {200, 100});
        button->GetComponent<platform::RectTransform>()->SetAnchor({1, 1});  // top-right corner
        onClick = button->OnClick.Connect([this] { ++buttonClicks; });
        engine.RunFrames(1);  // start everything
        // Drops what the starting frame recorded, so entry 0 belongs to the first frame of the
        // test itself.
        reader->updates.clear();
        reader->lates.clear();
    }
    ~WorldMouseEventsTest() override {
        WorldMouseEvents::IsPointerDown = WorldMouseEvents::IsPointerUp =
            WorldMouseEvents::IsPointer = false;
    }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    // The move is queued before the button event, so the press lands at the new position. One call
    // adds exactly one entry to each of the reader's lists.
    void Press(glm::vec2 p_at) {
        engine.GetInput().PointerMove(p_at);
        engine.GetInput().PointerDown(0);
        Frame();
    }
    void Release(glm::vec2 p_at) {
        engine.GetInput().PointerMove(p_at);
        engine.GetInput().PointerUp(0);
        Frame();
    }

    // Members are built in this order, and hud needs a finished engine. They are destroyed in
    // reverse, so onClick disconnects while the button and the counter used by its callback still
    // exist.
    Engine engine;
    platform::Canvas& hud = platform::UiFactory::CreateCanvas(engine, "Hud");
    FlagReader* reader = nullptr;
    platform::Button* button = nullptr;
    int buttonClicks = 0;
    platform::ScopedConnection onClick;
    const glm::vec2 world{700, 400};
    // 20 pixels in from the top-right corner of the 1920 x 1080 screen, well inside the 200 x 100
    // button anchored there.
    const glm::vec2 onButton{1900, 1060};
};

TEST_F(WorldMouseEventsTest, APressAndAReleasePulseForOneFrameEach) {
    Press(world);
    Frame();
    Release(world);
    Frame();
    const std::vector<Flags> expected = {
        {true, false, true},    // pressed
        {false, false, true},   // held
        {false, true, false},   // released
        {false, false, false},  // nothing
    };
    EXPECT_EQ(reader->updates, expected);
    // Every reader in the frame, early or late, sees the same pulse.
    EXPECT_EQ(reader->lates, expected);
    EXPECT_EQ(FlagReader::Read(), (Flags{false, false, false}));
}

// Both events wait for the same frame. A quick tap must not be lost, so down and up are both true,
// while held already shows the state after the release. The second frame shows that both pulses
// end.
TEST_F(WorldMouseEventsTest, PressAndReleaseInOneFrameRaiseBothPulses) {
    engine.GetInput().PointerMove(world);
    engine.GetInput().PointerDown(0);
    engine.GetInput().PointerUp(0);
    Frame();
    Frame();
    const std::vector<Flags> expected = {{true, true, false}, {false, false, false}};
    EXPECT_EQ(reader->updates, expected);
}

TEST_F(WorldMouseEventsTest, APressOnAButtonNeverReachesTheWorld) {
    Press(onButton);
    Release(onButton);
    EXPECT_EQ(buttonClicks, 1);
    // Looks at the release frame as well as the press: an up pulse without a down would be just as
    // wrong.
    for (const Flags& f : reader->updates)
        EXPECT_EQ(f, (Flags{false, false, false}));
}

TEST_F(WorldMouseEventsTest, OnlyPressesOnNoOtherRaycastTargetReachTheWorld) {
    // A plain panel picture bottom-left and a caption bottom-right, both made after the area.
    auto& panel =
        platform::UiFactory::CreateImage(hud.GetSceneObject(), "Panel", {400, 300}, {0, 0, 0, 1});
    panel.GetComponent<platform::RectTransform>()->SetAnchor({0, 0});
    auto& caption =
        platform::UiFactory::CreateLabel(hud.GetSceneObject(), "Caption", "Wave 3", 48, {400, 300});
    caption.GetComponent<platform::RectTransform>()->SetAnchor({1, 0});
    const struct {
        const char* what;
        glm::vec2 at;
        bool reachesTheWorld;
    } cases[] = {
        {"empty world area", world, true},
        {"button", onButton, false},
        {"panel picture", {100, 100}, false},
        {"caption (not a raycast target)", {1800, 100}, true},
    };
    // With the records cleared for each case, the front entry is the press frame and the back
    // entry the release frame. Where the world is not reached, both must be all false.
    for (const auto& c : cases) {
        reader->updates.clear();
        Press(c.at);
        Release(c.at);
        EXPECT_EQ(reader->updates.front(), (Flags{c.reachesTheWorld, false, c.reachesTheWorld}))
            << c.what;
        EXPECT_EQ(reader->updates.back(), (Flags{false, c.reachesTheWorld, false})) << c.what;
    }
}

// The release belongs to the element that took the press, wherever the pointer is by then;
// otherwise the held flag would stay set after a drag onto the HUD. The button does not count a
// click, because the press did not begin on it.
TEST_F(WorldMouseEventsTest, AReleaseOverAButtonStillEndsAWorldPress) {
    Press(world);
    Release(onButton);
    EXPECT_EQ(reader->updates.back(), (Flags{false, true, false}));
    EXPECT_EQ(buttonClicks, 0);
}

TEST_F(WorldMouseEventsTest, ADisabledAreaRaisesNothing) {
    // Child 0 is the area, the first thing the fixture puts on the HUD.
    hud.GetSceneObject().GetChild(0)->GetComponent<WorldMouseEvents>()->SetEnabled(false);
    Press(world);
    Release(world);
    EXPECT_EQ(reader->updates.back(), (Flags{false, false, false}));
    EXPECT_EQ(reader->updates.front(), (Flags{false, false, false}));
}

TEST_F(WorldMouseEventsTest, TapsOnTheAreaAlsoReachWorldColliders) {
    platform::SceneObject& eye = engine.CreateObject("Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<platform::Camera>();
    platform::SceneObject& cell = engine.CreateObject("Cell");
    // Straight ahead of the camera at the origin. The box of 4 reaches from -2 to 2 sideways and
    // from 8 to 12 in depth, so a ray through the screen centre (960, 540) hits it.
    cell.GetTransform().localPosition = {0, 0, 10};
    cell.AddComponent<platform::BoxCollider>().size = glm::vec3(4.0f);
    auto& clicked = cell.AddComponent<WorldClick>();

    Press({960, 540});
    Release({960, 540});
    EXPECT_EQ(clicked.clicks, 1);
    // The collider's click does not use up the release: the flags still pulse in the same frame.
    EXPECT_EQ(reader->updates.back(), (Flags{false, true, false}));
}

}  // namespace
}  // namespace game
