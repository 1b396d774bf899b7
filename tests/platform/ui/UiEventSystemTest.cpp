/*
 * Feeds scripted pointer input through whole engine frames and checks which interface element,
 * button, scroll view or world collider reacts to it. The helpers set the pointer's position and
 * button state first and then run one frame, which delivers the events. Recorders write into one
 * journal held by the fixture, so the order of events can be compared across elements. Two derived
 * fixtures reuse the same engine, canvas and helpers, one adding a scroll view with a button in
 * it, the other a camera and a crate in the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/WorldPointerHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiCanvasService.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace platform {
namespace {

// Writes "name:down", "name:up", "name:click" into a shared journal.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // Keeps a reference and not a copy, so the recorders of a test share one vector and its
    // entries stand in the order the events arrived.
    explicit Recorder(std::vector<std::string>& p_journal) : _journal(p_journal) {}
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }

private:
    // The object's name is the only mark of who received an event, so boxes within one test need
    // distinct names.
    void Note(const char* p_what) { _journal.push_back(GetName() + ":" + p_what); }
    std::vector<std::string>& _journal;
};

// Counts completed clicks on a collider. A press or a release alone over the crate leaves the
// count as it was.
class WorldClick : public Component, public WorldPointerHandler {
public:
    void OnMouseUpAsButton() override { ++clicks; }
    int clicks = 0;
};

class UiEventSystemTest : public ::testing::Test {
protected:
    UiEventSystemTest() {
        // With the screen at the canvas's own 1920 x 1080, pointer pixels and canvas units are the
        // same numbers in the tests that keep this size.
        engine.GetInput().screenWidth = 1920;
        engine.GetInput().screenHeight = 1080;
        engine.Service<UiCanvasService>();
    }
    // An image with a recorder, placed by its bottom-left corner on the 1920x1080 canvas.
    UiImage& Box(SceneObject& p_parent, const std::string& p_name, glm::vec2 p_min,
                 glm::vec2 p_size, bool p_record = true) {
        UiImage& image = UiFactory::CreateImage(p_parent, p_name, p_size);
        auto* rect = image.GetRectTransform();
        rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.0f);
        // The wanted corner is given on the canvas, but an anchored position counts from the
        // parent's corner, so the parent's corner is taken off: (110, 110) in a parent at (100,
        // 100) becomes (10, 10). The parent must therefore be placed before its children.
        rect->anchoredPosition =
            p_min -
            (rect->GetParentRect() ? rect->GetParentRect()->GetCanvasRect().min : glm::vec2(0.0f));
        // Without a recorder the image still catches presses but handles none of them, which the
        // bubbling test relies on.
        if (p_record)
            image.GetSceneObject().AddComponent<Recorder>(journal);
        return image;
    }
    // Leaves the button held after its frame, so MoveTo() calls that follow are a drag until
    // Release() ends it.
    void Press(glm::vec2 p_at) {
        engine.GetInput().PointerMove(p_at);
        engine.GetInput().PointerDown(0);
        engine.Frame(1.0f / 60.0f);
    }
    void MoveTo(glm::vec2 p_at) {
        engine.GetInput().PointerMove(p_at);
        engine.Frame(1.0f / 60.0f);
    }
    // The pointer moves before the button goes up, both within one frame, so the release happens
    // at the new point and not where the pointer was before.
    void Release(glm::vec2 p_at) {
        engine.GetInput().PointerMove(p_at);
        engine.GetInput().PointerUp(0);
        engine.Frame(1.0f / 60.0f);
    }
    // Takes two frames, one for the press and one for the release.
    void Tap(glm::vec2 p_at) {
        Press(p_at);
        Release(p_at);
    }

    Engine engine;
    Canvas& canvas = UiFactory::CreateCanvas(engine);
    SceneObject& root = canvas.GetSceneObject();
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(UiEventSystemTest, TheTopMostTargetReceivesDownUpAndClick) {
    Box(root, "Back", {0, 0}, {500, 500});
    // Front covers 100 to 200 both ways and is drawn after Back, so it wins at (150, 150). At
    // (300, 300) only Back is left, and at (1000, 1000) only the label.
    Box(root, "Front", {100, 100}, {100, 100});
    // A label on top does not catch presses.
    UiFactory::CreateLabel(root, "Caption", "hello", 30, {1920, 1080});

    Tap({150, 150});
    EXPECT_EQ(journal, (Journal{"Front:down", "Front:up", "Front:click"}));
    journal.clear();
    Tap({300, 300});
    EXPECT_EQ(journal, (Journal{"Back:down", "Back:up", "Back:click"}));
    journal.clear();
    Tap({1000, 1000});
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiEventSystemTest, AHigherSortingOrderCanvasIsOnTop) {
    Canvas& overlay = UiFactory::CreateCanvas(engine, "Overlay");
    overlay.sortingOrder = 5;
    // The overlay comes later in the hierarchy; make the first canvas the later-drawn one.
    Box(overlay.GetSceneObject(), "Overlay", {0, 0}, {200, 200});
    Box(root, "Base", {0, 0}, {200, 200});
    Tap({50, 50});
    EXPECT_EQ(journal.front(), "Overlay:down");
    journal.clear();
    // Now below the first canvas's order, so the same point must hit the base box instead.
    overlay.sortingOrder = -1;
    Tap({50, 50});
    EXPECT_EQ(journal.front(), "Base:down");
}

TEST_F(UiEventSystemTest, EventsBubbleToTheFirstParentThatHandlesThem) {
    UiImage& outer = Box(root, "Outer", {0, 0}, {600, 600});
    UiImage& panel = Box(outer.GetSceneObject(), "Panel", {0, 0}, {400, 400});
    // The icon is the topmost hit but has no handler, so the events climb to the panel and stop
    // there. Outer has a recorder too, and its absence from the journal shows that they go no
    // further.
    Box(panel.GetSceneObject(), "Icon", {10, 10}, {50, 50}, /*p_record=*/false);

    Tap({20, 20});
    EXPECT_EQ(journal, (Journal{"Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(UiEventSystemTest, AClickNeedsPressAndReleaseOnTheSameTarget) {
    Box(root, "A", {0, 0}, {100, 100});
    Box(root, "B", {200, 0}, {100, 100});
    Press({50, 50});
    // A spans 0 to 100 across and B 200 to 300, so the pointer is over B at the release, yet B
    // gets neither an up nor a click.
    Release({250, 50});
    // The release goes to what was pressed, wherever the pointer is.
    EXPECT_EQ(journal, (Journal{"A:down", "A:up"}));
}

TEST_F(UiEventSystemTest, PressAndReleaseInOneFrameClick) {
    Box(root, "A", {0, 0}, {100, 100});
    engine.GetInput().PointerMove({50, 50});
    engine.GetInput().PointerDown(0);
    // Both changes come before the frame runs, so the button is already up again when the frame
    // sees it; the press must still be delivered.
    engine.GetInput().PointerUp(0);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(journal, (Journal{"A:down", "A:up", "A:click"}));
}

TEST_F(UiEventSystemTest, HiddenDisabledAndPassThroughElementsAreNotHit) {
    Box(root, "Back", {0, 0}, {500, 500});
    UiImage& front = Box(root, "Front", {0, 0}, {500, 500});
    struct Case {
        const char* what;
        std::function<void(bool)> set;  // true hides the front element from presses
    };
    const Case cases[] = {
        {"inactive object", [&](bool p_off) { front.GetSceneObject().SetActive(!p_off); }},
        {"disabled image", [&](bool p_off) { front.SetEnabled(!p_off); }},
        {"not a raycast target", [&](bool p_off) { front.raycastTarget = !p_off; }},
    };
    for (const Case& c : cases) {
        c.set(true);
        journal.clear();
        Tap({10, 10});
        ASSERT_FALSE(journal.empty()) << c.what;
        EXPECT_EQ(journal.front(), "Back:down") << c.what;
        // Undone before the next round, so that each case hides the front element in its own way
        // only.
        c.set(false);
    }
    auto& group = front.GetSceneObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    journal.clear();
    Tap({10, 10});
    EXPECT_EQ(journal.front(), "Back:down");
    // The group stays in place and only its flag changes, so it is the flag and not the group's
    // presence that let the press through.
    group.blocksRaycasts = true;
    journal.clear();
    Tap({10, 10});
    EXPECT_EQ(journal.front(), "Front:down");
}

TEST_F(UiEventSystemTest, ButtonsClickOnlyWhenInteractable) {
    SceneObject& panel = UiFactory::CreateRect(root, "Panel", {1920, 1080}).GetSceneObject();
    Button& button = UiFactory::CreateButton(panel, "Button", {200, 100});
    int clicks = 0;
    auto onClick = button.OnClick.Connect([&] { ++clicks; });
    // The button is given no position, so it sits in the middle of a panel that fills the canvas.
    const glm::vec2 centre{960, 540};

    Tap(centre);
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    auto& group = panel.AddComponent<CanvasGroup>();
    // The button's own flag is true again, so it is the group on its parent that stops the click.
    group.interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    group.SetEnabled(false);  // a disabled group has no say
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventSystemTest, HitTestsFollowTheCanvasScale) {
    engine.GetInput().screenWidth = 1280;
    engine.GetInput().screenHeight = 720;
    // 200x100 canvas units in the centre: 133x67 pixels around (640, 360).
    Button& button = UiFactory::CreateButton(root, "Button", {200, 100});
    int clicks = 0;
    auto onClick = button.OnClick.Connect([&] { ++clicks; });
    // The scale is 1280 / 1920 = 2/3, which makes half the button's width 100 x 2/3 = 66.7 pixels:
    // an offset of 60 hits and one of 70 misses.
    Tap({640 + 60, 360});
    EXPECT_EQ(clicks, 1);
    Tap({640 + 70, 360});  // inside at 1920x1080, outside here
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, AButtonThatDestroysItselfOnClickIsSafe) {
    Button& button = UiFactory::CreateButton(root, "Button", {200, 100});
    SceneObject& object = button.GetSceneObject();
    // The object goes away while its own OnClick is still calling handlers, so nothing may touch
    // the button once this handler returns. The connection outlives the button as well.
    auto onClick = button.OnClick.Connect([&] { engine.DestroyImmediate(object); });
    Tap({960, 540});
    EXPECT_EQ(root.ChildCount(), 0);
}

class ScrollViewTest : public UiEventSystemTest {
protected:
    ScrollViewTest() {
        // A 1000-wide view at the left of the screen over a 2000-wide row.
        RectTransform& view = *UiFactory::CreateImage(root, "View", {1000, 300}).GetRectTransform();
        view.anchorMin = view.anchorMax = view.pivot = glm::vec2(0.0f);
        scroll = &view.GetSceneObject().AddComponent<ScrollRect>();
        // The content is 1000 wider than the view and just as high, so its x can run from -1000 to
        // 0 and its y has no room to move.
        content = &UiFactory::CreateRect(view.GetSceneObject(), "Content", {2000, 300});
        content->anchorMin = content->anchorMax = content->pivot = glm::vec2(0.0f);
        scroll->content = Handle<RectTransform>(content);
        button = &UiFactory::CreateButton(content->GetSceneObject(), "Icon", {100, 100});
        button->GetComponent<RectTransform>()->SetAnchor({0, 0});
        button->GetComponent<RectTransform>()->anchoredPosition = {50, 50};
        onClick = button->OnClick.Connect([&] { ++clicks; });
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    // A member, so that the connection lasts beyond the constructor and through the test body.
    ScopedConnection onClick;
    int clicks = 0;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinTheView) {
    // An empty part of the row: the button ends at x = 150.
    Press({500, 150});
    MoveTo({400, 150});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -100.0f);
    // The pointer is now 2500 left of the press, far more than the 1000 the content can travel, so
    // the position is held at the limit.
    MoveTo({-2000, 150});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -1000.0f);  // right end reaches the view's
    MoveTo({3000, 150});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);  // left end reaches the view's
    Release({3000, 150});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);

    scroll->SetContentPosition({-250, 0});
    EXPECT_EQ(scroll->GetContentPosition(), glm::vec2(-250, 0));
    // Positions set from code are held to the same limits as a drag.
    scroll->SetContentPosition({-5000, 0});
    EXPECT_EQ(scroll->GetContentPosition(), glm::vec2(-1000, 0));
}

TEST_F(ScrollViewTest, ADragStartingOnAButtonDoesNotClickIt) {
    // The button covers (50, 50) to (150, 150).
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    Press({100, 100});
    MoveTo({95, 100});  // within the drag threshold: still a click
    Release({95, 100});
    EXPECT_EQ(clicks, 2);
    // The 40 pixels to the left pass the drag threshold and the content follows by all 40, which
    // puts the button at 10 to 110 with the pointer at 70 still over it. The total of -40 also
    // shows that the 5 pixels of the earlier tap moved nothing.
    Press({110, 100});
    MoveTo({70, 100});
    Release({70, 100});  // still over the button, but the drag took the press
    EXPECT_EQ(clicks, 2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -40.0f);
}

TEST_F(ScrollViewTest, ADisabledScrollViewDoesNotMove) {
    scroll->SetEnabled(false);
    Press({500, 150});
    // The same move would shift an enabled view by 400.
    MoveTo({100, 150});
    Release({100, 150});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);
}

class WorldPointerTest : public UiEventSystemTest {
protected:
    WorldPointerTest() {
        SceneObject& eye = engine.CreateObject("Camera");
        eye.tag = "MainCamera";
        eye.AddComponent<Camera>();  // at the origin looking along +z
        SceneObject& crate = engine.CreateObject("Crate");
        // Straight ahead of the camera: the box spans -1 to 1 in x and y and 9 to 11 in z, so the
        // ray through the screen's centre meets it while one through (10, 10), near a corner,
        // passes it by.
        crate.GetTransform().localPosition = {0, 0, 10};
        crate.AddComponent<BoxCollider>().size = glm::vec3(2.0f);
        handler = &crate.AddComponent<WorldClick>();
    }
    WorldClick* handler = nullptr;
    const glm::vec2 centre{960, 540};
};

TEST_F(WorldPointerTest, PressAndReleaseOnTheSameColliderClickIt) {
    Tap(centre);
    EXPECT_EQ(handler->clicks, 1);
    Press(centre);
    Release({10, 10});  // released off the crate
    EXPECT_EQ(handler->clicks, 1);
    // The reverse case: a release over the crate counts for nothing when the press began
    // elsewhere.
    Press({10, 10});
    Release(centre);
    EXPECT_EQ(handler->clicks, 1);
}

TEST_F(WorldPointerTest, InterfaceInFrontKeepsPressesOffTheWorld) {
    // Covers 860 to 1060 across and 440 to 640 up the screen, so it lies over the crate at the
    // centre and takes the press itself.
    UiFactory::CreateButton(root, "Button", {200, 200});
    Tap(centre);
    EXPECT_EQ(handler->clicks, 0);
}

}  // namespace
}  // namespace platform
