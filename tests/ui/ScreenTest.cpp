/*
 * Drives a screen through its opening and closing frame by frame and checks the hooks, callbacks,
 * scale, alpha, clicks and the input blocker. One trace is shared by the probe's OnOpen and
 * OnClose and by the callbacks that Mark makes, so a single comparison shows both what ran and in
 * which order. SecondsUntil steps frames until a mark turns up in that trace, which makes a
 * callback a measurable moment. The blocker tests put a LevelSceneBehaviour next to the same
 * canvas, while the plain ones run without a controller.
 */
#include "ui/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/LevelSceneBehaviour.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFactory.h"
#include "ui/Popup.h"
#include "ui/UiTestSupport.h"

namespace game {
namespace {

using Trace = std::vector<std::string>;

// Writes its hooks into the test's trace. The trace pointer must be set before the first Open or
// Close, because both hooks use it unchecked.
class ProbeScreen : public Popup {
public:
    Trace* trace = nullptr;

protected:
    void OnOpen() override { trace->push_back("OnOpen"); }
    void OnClose() override { trace->push_back("OnClose"); }
};

class ScreenTest : public ::testing::Test {
protected:
    // Builds the closed state by hand: alpha 0, scale 0 and an inactive object, just as a finished
    // close leaves them. A first open therefore starts from the same place as a reopening.
    ScreenTest() {
        auto& canvas = platform::UiFactory::CreateCanvas(ui.engine, "Canvas");
        platform::SceneObject& object = canvas.GetSceneObject().CreateChild("Popup");
        object.AddComponent<platform::RectTransform>().Stretch();
        group = &object.AddComponent<platform::CanvasGroup>();
        group->alpha = 0.0f;
        content = &object.CreateChild("Content");
        content->AddComponent<platform::RectTransform>().Stretch();
        content->GetTransform().localScale = glm::vec3(0.0f);
        button = &platform::UiFactory::CreateButton(*content, "Button", {300, 200});
        // Counts the clicks that get through, which is how the tests tell whether the screen takes
        // input.
        clicks = button->OnClick.Connect([this] { ++buttonClicks; });
        screen = &object.AddComponent<ProbeScreen>();
        screen->trace = &trace;
        screen->ScreenContent = content;
        screen->ScreenAlphaGroup = group;
        object.SetActive(false);
        ui.Frames(1);
    }

    platform::Engine& engine() { return ui.engine; }
    float Scale() const { return content->GetTransform().localScale.x; }
    // Seconds of 1/60 s frames until the trace holds p_mark.
    float SecondsUntil(const std::string& p_mark) {
        // Looks through the whole trace, so a mark left from an earlier step ends the wait at
        // once. With a mark that never comes, FramesUntil stops at its own limit, and a test can
        // use that to let the screen settle.
        const int frames = ui.FramesUntil(
            [&] { return std::find(trace.begin(), trace.end(), p_mark) != trace.end(); });
        return frames * testing::UiHarness::kFrame;
    }
    // The mark is copied into the callback, since it runs long after the argument is gone.
    Screen::Callback Mark(std::string p_mark) {
        return [this, p_mark] { trace.push_back(p_mark); };
    }

    testing::UiHarness ui;
    platform::CanvasGroup* group = nullptr;
    platform::SceneObject* content = nullptr;
    platform::Button* button = nullptr;
    // Declared after the harness, so it is destroyed before the engine that holds the button.
    platform::ScopedConnection clicks;
    int buttonClicks = 0;
    ProbeScreen* screen = nullptr;
    Trace trace;
};

// The transition's own total: 0.24 + 0.08 s of animation and the 0.5 s wait, each stage
// starting in the frame after the previous one ends.
constexpr float kTransition = 0.82f;
// Three frames, 0.05 s: a stage that starts a frame late makes the measured time longer than the
// sum of the stages. A whole transition may so take from 0.82 to 0.87 s.
constexpr float kSlack = 3.0f / 60.0f;

TEST_F(ScreenTest, AFirstOpenRunsOnOpenAtOnceAndTheCallbackWhenTheTransitionHasSettled) {
    screen->Open(Mark("callback"));
    EXPECT_EQ(trace, (Trace{"OnOpen"})) << "OnOpen runs inside Open, before any animation";
    EXPECT_TRUE(screen->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(Scale(), 0.0f) << "the pop starts from nothing";
    EXPECT_TRUE(screen->IsOpened());

    // The pop overshoots to 1.1 and settles back to 1 before the callback's wait begins.
    float peak = 0.0f;
    // Twenty frames are 0.333 s, just past the 0.32 s of animation and well before the 0.5 s wait
    // is over, so the callback is still to come when the loop ends.
    for (int i = 0; i < 20; ++i) {
        ui.Frames(1);
        peak = std::max(peak, Scale());
    }
    EXPECT_NEAR(peak, 1.1f, 1e-4f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // The loop's 20 frames belong to the transition too, so they are added to the time measured
    // from here.
    const float seconds = 20 * testing::UiHarness::kFrame + SecondsUntil("callback");
    EXPECT_GE(seconds, kTransition);
    EXPECT_LE(seconds, kTransition + kSlack);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(trace, (Trace{"OnOpen", "callback"}));
}

TEST_F(ScreenTest, OpeningAnOpenScreenCallsBackAtOnceThenOnOpenWithoutAnimating) {
    screen->Open();
    SecondsUntil("never");  // settle
    // Drops the first open's mark, so the trace below holds the second open alone.
    trace.clear();
    screen->Open(Mark("callback"));
    // The reverse of a first open, where OnOpen comes before the callback. Code that relies on the
    // order has to allow for both.
    EXPECT_EQ(trace, (Trace{"callback", "OnOpen"}));
    ui.Frames(5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "no second pop";
}

TEST_F(ScreenTest, ClosingAClosedScreenDoesNothingAndNeverCallsBack) {
    screen->Close(Mark("callback"));
    // Two seconds, far more than a transition takes, so a callback that was merely late would show
    // up here.
    ui.Frames(120);
    EXPECT_TRUE(trace.empty());
    screen->Open();
    ui.Frames(60);
    screen->Close(Mark("first close"));
    // The first close is still animating, yet the screen already counts as closed: the second call
    // runs no OnClose and loses its callback.
    screen->Close(Mark("second close"));
    ui.Frames(120);
    EXPECT_EQ(trace, (Trace{"OnOpen", "OnClose", "first close"}));
}

TEST_F(ScreenTest, AClosedScreenIsInactiveAtScaleAndAlphaZeroAndReopensFromThere) {
    screen->Open();
    ui.Frames(60);
    screen->Close(Mark("closed"));
    EXPECT_EQ(trace.back(), "OnClose");
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the fade starts from full";
    // Up to 1.1 in 0.08 s, down to 0 in 0.24 s; then the object goes, and the callback 0.5 s
    // after that.
    int framesToInactive = ui.FramesUntil([&] { return !screen->GetSceneObject().IsActiveSelf(); });
    // 0.08 + 0.24 s is 19.2 frames. With the slack, anything from 17 to 22 frames passes.
    EXPECT_NEAR(framesToInactive * testing::UiHarness::kFrame, 0.32f, kSlack);
    EXPECT_EQ(Scale(), 0.0f);
    // The object is already inactive here and the callback still has to arrive, so the wait cannot
    // hang on that object being updated.
    const float seconds = framesToInactive * testing::UiHarness::kFrame + SecondsUntil("closed");
    EXPECT_GE(seconds, kTransition);
    EXPECT_LE(seconds, kTransition + kSlack);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);

    screen->Open();
    EXPECT_EQ(Scale(), 0.0f);
    ui.Frames(1);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f) << "the alpha fades in from where the close left it";
}

TEST_F(ScreenTest, AClosingScreenTakesNoClicks) {
    screen->Open();
    ui.Frames(60);
    // Taken while the content is at full size and used for all three taps, so only the state of
    // the screen differs between them.
    const glm::vec2 centre = testing::UiHarness::CentreOf(button->GetSceneObject());
    ui.Tap(centre);
    EXPECT_EQ(buttonClicks, 1) << "an open screen's button works";
    screen->Close();
    // No frame runs between Close and this tap, so the screen has to refuse clicks from the call
    // itself and not from the end of the animation.
    ui.Tap(centre);  // the content is still on screen for a few frames
    EXPECT_TRUE(screen->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_FALSE(screen->IsInteractable());
    screen->Open();
    ui.Frames(60);
    ui.Tap(centre);
    EXPECT_EQ(buttonClicks, 2) << "opened again, it takes clicks again";
}

// A transition cut short by the opposite one: the newer wins from where the older had got to,
// and the older's steps and callback are dropped.
TEST_F(ScreenTest, OpeningWhileAClosingAnimatesLeavesTheScreenOpenAndShown) {
    screen->Open();
    ui.Frames(60);
    screen->Close(Mark("closed"));
    // Ten frames are 0.167 s: past the 0.08 s of growing and about 0.087 s into the 0.24 s of
    // shrinking, so the scale is somewhere on its way down.
    ui.Frames(10);  // shrinking
    const float shrunk = Scale();
    ASSERT_GT(shrunk, 0.0f);
    ASSERT_LT(shrunk, 1.1f);
    screen->Open(Mark("opened"));
    EXPECT_FLOAT_EQ(Scale(), shrunk) << "the pop starts where the close had got to";
    SecondsUntil("opened");
    // One more second, in which a leftover step of the close could still deactivate the object or
    // run its callback.
    ui.Frames(60);
    EXPECT_TRUE(screen->IsOpened());
    EXPECT_TRUE(screen->GetSceneObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "closed"), 0);
}

TEST_F(ScreenTest, ClosingWhileAnOpeningAnimatesEndsClosedAndDropsTheOpenCallback) {
    screen->Open(Mark("opened"));
    // Eight frames are 0.133 s, still within the opening's 0.32 s of animation.
    ui.Frames(8);
    screen->Close(Mark("closed"));
    SecondsUntil("closed");
    ui.Frames(60);
    EXPECT_FALSE(screen->IsOpened());
    EXPECT_FALSE(screen->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(trace, (Trace{"OnOpen", "OnClose", "closed"}));
}

TEST_F(ScreenTest, ReopeningInTheWaitAfterACloseDropsTheCloseCallback) {
    screen->Open();
    ui.Frames(60);
    screen->Close(Mark("closed"));
    // Stops at the start of the close's 0.5 s wait: the animation is over, but the callback is
    // still pending.
    ui.FramesUntil([&] { return !screen->GetSceneObject().IsActiveSelf(); });
    screen->Open(Mark("opened"));
    SecondsUntil("opened");
    ui.Frames(60);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "closed"), 0);
    EXPECT_TRUE(screen->GetSceneObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

// The input blocker of the level scene's controller follows the transitions.
class ScreenBlockerTest : public ScreenTest {
protected:
    // Runs after the base constructor, so the canvas and the closed screen exist before the
    // controller does.
    ScreenBlockerTest() {
        platform::LogCapture quiet;  // no definitions: the controller starts no level
        auto& object = engine().CreateObject("LevelSceneBehaviour");
        blocker = &object.CreateChild("UIBlocker");
        controller = &object.AddComponent<LevelSceneBehaviour>();
        // Set before the frame below, because the controller hides its blocker when it starts.
        controller->UIBlocker = blocker;
        ui.Frames(1);
    }
    platform::SceneObject* blocker = nullptr;
    LevelSceneBehaviour* controller = nullptr;
};

TEST_F(ScreenBlockerTest, OpeningRaisesTheBlockerAndItFallsTwoFramesAfterAScreenHasClosed) {
    EXPECT_FALSE(controller->IsUIActive()) << "hidden when the controller starts";
    screen->Open();
    EXPECT_TRUE(controller->IsUIActive());
    ui.Frames(60);
    EXPECT_TRUE(controller->IsUIActive()) << "up while the screen is open";
    screen->Close();
    // Stops on the very frame the object goes inactive, so the two single frames below are counted
    // from there.
    ui.FramesUntil([&] { return !screen->GetSceneObject().IsActiveSelf(); });
    EXPECT_TRUE(controller->IsUIActive());
    ui.Frames(1);
    EXPECT_TRUE(controller->IsUIActive()) << "still up on the next frame";
    ui.Frames(1);
    EXPECT_FALSE(controller->IsUIActive()) << "gone on the frame after";
}

TEST_F(ScreenBlockerTest, ANewShowCancelsAPendingHideAndReopeningRaisesItAgain) {
    // Hiding waits for some frames, so a show in the same frame still comes in time to cancel it.
    // Five frames are more than that delay.
    controller->HideUIBlocker();
    controller->ShowUIBlocker();
    ui.Frames(5);
    EXPECT_TRUE(controller->IsUIActive());

    controller->HideUIBlocker();
    ui.Frames(5);
    EXPECT_FALSE(controller->IsUIActive());
    screen->Open();
    ui.Frames(60);
    // Lowered past the controller, so that only the second Open can be what raises it again.
    blocker->SetActive(false);
    screen->Open();  // already open: no animation, but the blocker comes back
    EXPECT_TRUE(controller->IsUIActive());
}

TEST_F(ScreenBlockerTest, StaysUpWhileAnotherScreenIsOpen) {
    auto& other = screen->GetSceneObject().GetParent()->CreateChild("Other");
    other.AddComponent<platform::RectTransform>().Stretch();
    auto& otherContent = other.CreateChild("Content");
    otherContent.AddComponent<platform::RectTransform>();
    auto& second = other.AddComponent<ProbeScreen>();
    second.trace = &trace;
    // The second screen gets content but no alpha group, so its transitions have only the scale to
    // animate.
    second.ScreenContent = &otherContent;
    screen->Open();
    second.Open();
    ui.Frames(60);
    screen->Close();
    ui.Frames(60);
    EXPECT_TRUE(controller->IsUIActive()) << "the second screen is still open";
    second.Close();
    ui.Frames(60);
    EXPECT_FALSE(controller->IsUIActive());
}

TEST_F(ScreenTest, WithoutAControllerTheTransitionsTouchNoBlocker) {
    ASSERT_EQ(LevelSceneBehaviour::Instance(engine()), nullptr);
    screen->Open(Mark("opened"));
    EXPECT_GT(SecondsUntil("opened"), 0.0f);
    screen->Close(Mark("closed"));
    EXPECT_GT(SecondsUntil("closed"), 0.0f);
    EXPECT_EQ(trace, (Trace{"OnOpen", "opened", "OnClose", "closed"}));
}

}  // namespace
}  // namespace game
