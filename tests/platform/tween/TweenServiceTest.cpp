/*
 * Drives tweens through whole engine frames and compares the animated values with results worked
 * out by hand. A test starts a tween on a scene object, a rectangle, a graphic or a getter and
 * setter pair, runs a number of frames of 1/60 s, then reads the target back. Most of the rules
 * concern timing: which frame a tween ends on, which clock it follows and when it reads its start
 * value. The rest cover stopping tweens early, targets destroyed under a running tween, and shakes
 * that come back to rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The members are built in the order they are declared and each needs the ones above it, so the
// engine has to stay first.
class TweenServiceTest : public ::testing::Test {
protected:
    Engine engine;
    TweenService& tweens = engine.Service<TweenService>();
    Canvas& canvas = UiFactory::CreateCanvas(engine);
    RectTransform& rect = UiFactory::CreateRect(canvas.GetSceneObject(), "Panel");
    SceneObject& object = rect.GetSceneObject();
};

TEST_F(TweenServiceTest, ATweenEndsOnItsLastFrameWithTheExactEndValue) {
    object.GetTransform().localScale = glm::vec3(0.0f);
    int completions = 0;
    Tween tween =
        tweens.Scale(object, glm::vec3(1.1f), 0.5f).SetEase(Ease::InQuart).OnComplete([&] {
            ++completions;
        });
    // 29 / 60 = 0.483 s, one frame short of the 0.5 s duration.
    engine.RunFrames(29);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_LT(object.GetTransform().localScale.x, 1.1f);
    EXPECT_EQ(completions, 0);
    engine.RunFrames(1);  // 30 frames of 1/60 s
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(object.GetTransform().localScale, glm::vec3(1.1f));
    EXPECT_EQ(completions, 1);
    engine.RunFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenServiceTest, ValuesFollowTheirEasingOnTheWay) {
    rect.anchoredPosition = {0, 0};
    tweens.AnchorMoveY(rect, 200.0f, 1.0f).SetEase(Ease::Linear);
    tweens.AnchorMoveX(rect, 100.0f, 1.0f).SetEase(Ease::InQuart);
    // Halfway, the linear tween is at 200 x 0.5 = 100 and the InQuart one at 100 x 0.5^4 = 6.25.
    // Both write to the same anchoredPosition, so each has to leave the other's axis alone.
    engine.RunFrames(30);
    EXPECT_NEAR(rect.anchoredPosition.y, 100.0f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.x, 100.0f * 0.0625f, 1e-3f);
}

TEST_F(TweenServiceTest, ATweenChainedInACompletionStartsOnTheNextFrame) {
    // The screen "pop": 0.24 s up, then 0.08 s back.
    object.GetTransform().localScale = glm::vec3(0.0f);
    int doneAtFrame = 0;
    // 0.24 x 60 = 14.4, so this ends in frame 15. If the tween chained below were also advanced in
    // that frame, it would end in frame 19 instead of 20.
    tweens.Scale(object, glm::vec3(1.1f), 0.24f).SetEase(Ease::InQuart).OnComplete([&] {
        // The end value is written before the completion runs, so a chained tween starts from
        // exactly 1.1.
        EXPECT_EQ(object.GetTransform().localScale, glm::vec3(1.1f));
        tweens.Scale(object, glm::vec3(1.0f), 0.08f).SetEase(Ease::OutQuart).OnComplete([&] {
            doneAtFrame = engine.GetTime().frameCount;
        });
    });
    engine.RunFrames(30);
    EXPECT_EQ(doneAtFrame, 15 + 5);  // ceil(0.24 * 60) + ceil(0.08 * 60)
    EXPECT_EQ(object.GetTransform().localScale, glm::vec3(1.0f));
}

TEST_F(TweenServiceTest, ScaledTweensStopWhileTheGameIsPausedUnscaledOnesDoNot) {
    rect.anchoredPosition = {0, 0};
    auto& other = UiFactory::CreateRect(canvas.GetSceneObject(), "Other");
    // Interface moves ignore the time scale unless told otherwise, so following it has to be asked
    // for here.
    tweens.AnchorMove(rect, {60, 0}, 1.0f).SetEase(Ease::Linear).SetUnscaled(false);
    tweens.AnchorMove(other, {60, 0}, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    engine.GetTime().timeScale = 0.0f;
    engine.RunFrames(30);
    EXPECT_EQ(rect.anchoredPosition.x, 0.0f);
    EXPECT_NEAR(other.anchoredPosition.x, 30.0f, 1e-3f);
}

TEST_F(TweenServiceTest, InterfaceTweensKeepRealTimeWhileTheGameRunsFaster) {
    auto& world = engine.CreateObject("World");
    rect.anchoredPosition = {0, 0};
    tweens.AnchorMove(rect, {60, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.Move(world, {60, 0, 0}, 1.0f).SetEase(Ease::Linear);
    engine.GetTime().timeScale = 4.0f;
    // The interface tween is at 60 x 0.25 = 15, while the world one has seen 0.25 x 4 = 1 s and is
    // complete.
    engine.RunFrames(15);  // a quarter of a second of real time, a whole one of game time
    EXPECT_NEAR(rect.anchoredPosition.x, 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(world.GetTransform().GetPosition().x, 60.0f);
    engine.GetTime().timeScale = 1.0f;
}

TEST_F(TweenServiceTest, ADelayPostponesTheStartAndTheReadingOfTheStartValue) {
    // The start value is not taken here: the two writes to the position below come after this
    // call, and the last of them counts.
    tweens.AnchorMoveX(rect, 100.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    rect.anchoredPosition.x = 50.0f;
    engine.RunFrames(29);
    EXPECT_EQ(rect.anchoredPosition.x, 50.0f);
    rect.anchoredPosition.x = 80.0f;  // read when the delay is over, in the 30th frame
    // 45 frames make 0.75 s, so 0.25 s of the 0.5 s tween have passed: 80 + (100 - 80) x 0.5 = 90.
    // Starting from 50 would give 75.
    engine.RunFrames(16);
    EXPECT_NEAR(rect.anchoredPosition.x, 90.0f, 1e-3f);
    engine.RunFrames(15);
    EXPECT_EQ(rect.anchoredPosition.x, 100.0f);
}

TEST_F(TweenServiceTest, FadesReachTheirAlpha) {
    UiImage& image = UiFactory::CreateImage(object, "Image", {10, 10});
    Label& label = UiFactory::CreateLabel(object, "Label", "x", 20, {10, 10});
    auto& group = object.AddComponent<CanvasGroup>();
    group.alpha = 0.2f;
    tweens.Fade(image, 0.0f, 0.5f);
    tweens.Fade(label, 0.5f, 0.5f);
    tweens.Fade(group, 1.0f, 0.5f).SetEase(Ease::OutExpo);
    // The fades start from different alphas and use different curves, yet all land exactly on
    // their targets in frame 30, and finished tweens no longer count as active.
    engine.RunFrames(30);
    EXPECT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(label.color.a, 0.5f);
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenServiceTest, ValueTweensWorkThroughAGetterAndASetter) {
    float value = 10.0f;
    float last = 0.0f;
    // The getter supplies the start value of 10. The setter stores into both variables, so last
    // shows that the end value itself came through it. 0.1 s is 6 frames.
    tweens.Value([&] { return value; }, [&](float p_v) { value = last = p_v; }, 20.0f, 0.1f);
    engine.RunFrames(6);
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(last, 20.0f);
}

TEST_F(TweenServiceTest, WorldMovesCanSnap) {
    SceneObject& missile = engine.CreateObject("Missile");
    tweens.Move(missile, {10, 0, 5}, 0.5f, /*p_snapping=*/true).SetEase(Ease::Linear);
    // After 7 of 30 frames the unsnapped position would be about (2.33, 0, 1.17), so whole numbers
    // here can only come from snapping.
    engine.RunFrames(7);
    const glm::vec3 p = missile.GetTransform().GetPosition();
    EXPECT_EQ(p, glm::round(p));
    engine.RunFrames(30);
    EXPECT_EQ(missile.GetTransform().GetPosition(), glm::vec3(10, 0, 5));
}

TEST_F(TweenServiceTest, KillStopsTheTweensOfATarget) {
    // The image sits on the same object as the rectangle, which is what separates killing by
    // component from killing by object.
    UiImage& image = object.AddComponent<UiImage>();
    int completions = 0;
    tweens.AnchorMove(rect, {100, 0}, 1.0f).OnComplete([&] { ++completions; });
    tweens.Scale(object, glm::vec3(2.0f), 1.0f).OnComplete([&] { ++completions; });
    tweens.Fade(image, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    engine.RunFrames(10);

    // The rectangle stands for its object's moves and scales, not for the image's fade.
    EXPECT_EQ(tweens.Kill(rect), 2);
    // A kill without completion leaves the value where the last frame put it.
    const glm::vec2 stoppedAt = rect.anchoredPosition;
    EXPECT_GT(stoppedAt.x, 0.0f);
    EXPECT_TRUE(tweens.IsTweening(image));
    EXPECT_FALSE(tweens.IsTweening(rect));
    // Together with the first 10 this is 70 frames, past the 60 of all three tweens, so a survivor
    // would have finished and been counted.
    engine.RunFrames(60);
    EXPECT_EQ(rect.anchoredPosition, stoppedAt);
    EXPECT_EQ(completions, 1);  // only the fade completed
    EXPECT_EQ(image.color.a, 0.0f);
}

TEST_F(TweenServiceTest, KillWithCompletionJumpsToTheEnd) {
    UiImage& image = object.AddComponent<UiImage>();
    int completions = 0;
    Tween fade = tweens.Fade(image, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    tweens.AnchorMove(rect, {100, 0}, 1.0f).OnComplete([&] { ++completions; });
    engine.RunFrames(1);
    // A scene object stands for every tween on it, fades of its components included.
    EXPECT_EQ(tweens.Kill(object, /*p_complete=*/true), 2);
    EXPECT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100, 0));
    EXPECT_EQ(completions, 2);
    fade.Kill(true);  // already over: nothing happens
    EXPECT_EQ(completions, 2);
    // Finished tweens are not counted as killed.
    EXPECT_EQ(tweens.Kill(object), 0);
}

TEST_F(TweenServiceTest, ATweenOfADestroyedTargetEndsSilently) {
    SceneObject& message =
        UiFactory::CreateRect(canvas.GetSceneObject(), "Message").GetSceneObject();
    Label& text = UiFactory::CreateLabel(message, "Text", "Path is blocked !", 30, {100, 30});
    int completions = 0;
    // The move targets the message's own rectangle and the fade a label on its child, so
    // destroying the message has to end both.
    Tween move =
        tweens.AnchorMoveY(*message.GetComponent<RectTransform>(), 200.0f, 3.0f).OnComplete([&] {
            ++completions;
        });
    tweens.Fade(text, 0.0f, 3.0f).OnComplete([&] { ++completions; });
    engine.RunFrames(10);
    engine.DestroyImmediate(message);
    EXPECT_FALSE(move.IsActive());
    // 210 frames in all, more than the 180 that 3 s take, so a tween left running would have
    // completed by now.
    engine.RunFrames(200);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenServiceTest, ACompletionMayDestroyItsOwnTarget) {
    SceneObject& message =
        UiFactory::CreateRect(canvas.GetSceneObject(), "Message").GetSceneObject();
    Label& text = UiFactory::CreateLabel(message, "Text", "x", 30, {100, 30});
    // Both tweens end in frame 30. The completion below destroys the target of this one as well,
    // while the service is still working through that frame's tweens.
    tweens.Fade(text, 0.0f, 0.5f);
    tweens.AnchorMoveY(*message.GetComponent<RectTransform>(), 200.0f, 0.5f).OnComplete([&] {
        engine.DestroyImmediate(message);
    });
    engine.RunFrames(40);
    EXPECT_EQ(canvas.GetSceneObject().ChildCount(), 1);  // only the panel is left
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenServiceTest, AShakeSwingsAboutItsRestAndReturnsToIt) {
    struct Case {
        glm::vec2 strength;
        int vibrato;
        float randomness;
        bool snapping;
        bool fadeOut;
        float duration;
    };
    const Case cases[] = {
        {{20, 0}, 10, 0, false, true, 0.5f},    // the chest and card shake
        {{30, 30}, 5, 90, false, true, 0.25f},  // the character panel shake
        {{15, 15}, 20, 180, true, false, 1.0f},
    };
    for (const Case& c : cases) {
        const glm::vec2 rest{120.0f, -40.0f};
        // The rectangle is shared by all cases, so each one sets its own resting place before the
        // shake starts.
        rect.anchoredPosition = rest;
        bool completed = false;
        tweens
            .ShakeAnchorPos(rect, c.duration, c.strength, c.vibrato, c.randomness, c.snapping,
                            c.fadeOut)
            .OnComplete([&] { completed = true; });
        float furthest = 0.0f;
        // The small subtraction absorbs float error: a product of 30.000002 would otherwise round
        // up to 31 frames.
        const int frames = static_cast<int>(std::ceil(c.duration * 60.0f - 1e-3f));
        for (int i = 0; i < frames - 1; ++i) {
            engine.RunFrames(1);
            const glm::vec2 offset = rect.anchoredPosition - rest;
            // The limit holds for each axis by itself, so a strength of {20, 0} also proves that y
            // does not move.
            EXPECT_LE(std::abs(offset.x), c.strength.x + 1e-3f);
            EXPECT_LE(std::abs(offset.y), c.strength.y + 1e-3f);
            if (c.snapping) {
                EXPECT_EQ(rect.anchoredPosition, glm::round(rect.anchoredPosition));
            }
            furthest = std::max(furthest, glm::length(offset));
        }
        EXPECT_FALSE(completed);
        engine.RunFrames(1);
        EXPECT_TRUE(completed);
        // Exact even for the case without fade-out, whose swings do not shrink towards rest on
        // their own.
        EXPECT_EQ(rect.anchoredPosition, rest);
        // Guards against a shake that never moves, which would pass all the checks above.
        EXPECT_GT(furthest, 1.0f);
    }
}

TEST_F(TweenServiceTest, AHorizontalShakeStaysOnItsAxisAndFadesOut) {
    rect.anchoredPosition = {0, 0};
    tweens.ShakeAnchorPos(rect, 0.5f, {20, 0}, 10, 0, false, true);
    // Five swings of 0.1 s: sample the tip of each one.
    float previous = 0.0f;
    for (int swing = 0; swing < 4; ++swing) {
        // A vibrato of 10 over 0.5 s gives the five swings, each 6 frames long.
        engine.RunFrames(6);
        const glm::vec2 at = rect.anchoredPosition;
        EXPECT_EQ(at.y, 0.0f);
        // The tips are 20, 15, 10 and 5; the fifth swing has nothing left and ends at rest.
        const float expected = 20.0f * (1.0f - swing / 4.0f);
        EXPECT_NEAR(std::abs(at.x), expected, 1e-3f) << swing;
        if (swing > 0) {
            // The product of two tips is negative only when they lie on opposite sides. The first
            // swing has none before it to compare with.
            EXPECT_LT(at.x * previous, 0.0f) << "swings alternate sides";
        }
        previous = at.x;
    }
    engine.RunFrames(6);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, 0));
}

}  // namespace
}  // namespace platform
