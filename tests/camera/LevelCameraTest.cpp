// The level's camera, in the whole game booted headless: drags, pinches and the wheel go in
// through the engine's input and the interface's event system, as a player's would.
#include "camera/LevelCamera.h"

#include <gtest/gtest.h>

#include "content/LevelView.h"
#include "level/PlayedLevel.h"
#include "platform/ui/Button.h"
#include "ui/BlockerMenu.h"
#include "ui/GameScreen.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterCarrier.h"

namespace game {
namespace {

// Level 1 (11 x 7): gas (5, 6), free ground at (5, 1).
constexpr glm::ivec2 kGas{5, 6};
// A tap here would concern the builder and the blocker menu, so both are watched when a gesture
// must not count as a tap.
constexpr glm::ivec2 kGround{5, 1};

// Each test gets its own booted game. The helpers look the camera up on each call instead of
// keeping a pointer, and send input through the engine, so gestures take the same path as in play.
class LevelCameraTest : public ::testing::Test {
protected:
    platform::SceneObject& CameraObject() const {
        return platform::Camera::Main(*game.engine)->GetSceneObject();
    }
    LevelCamera& Rig() const { return *CameraObject().GetComponent<LevelCamera>(); }
    platform::Input& Input() const { return game.engine->GetInput(); }
    glm::vec2 Centre() const { return {Input().screenWidth / 2.0f, Input().screenHeight / 2.0f}; }

    // Pressed at p_from, moved there in p_steps frames, released at p_to.
    void Drag(glm::vec2 p_from, glm::vec2 p_to, int p_steps = 4) {
        // The press comes first, then each move is followed by a frame so that the camera sees it.
        // With four steps the pointer stands at 25, 50, 75 and 100% of the way, and so has already
        // reached p_to when it is released there.
        game.Press(p_from);
        for (int i = 1; i <= p_steps; ++i) {
            Input().PointerMove(p_from + (p_to - p_from) * (static_cast<float>(i) / p_steps));
            game.Frame();
        }
        game.Release(p_to);
    }
    void Wheel(float p_notches, glm::vec2 p_at) {
        // The pointer is placed before the scroll because what lies under it decides who gets the
        // wheel.
        Input().PointerMove(p_at);
        Input().Scroll(p_notches);
        game.Frame();
    }
    // Follows the ray through a screen point down to the height of the ground. From a height of 10
    // over the ground with a direction.y of -0.5, the ray is followed for -10 / -0.5 = 20. The ray
    // must not be level, or this divides by zero.
    glm::vec3 Ground(glm::vec2 p_screen) const {
        const platform::Ray ray = platform::Camera::Main(*game.engine)->ScreenPointToRay(p_screen);
        return ray.GetPoint((Rig().GroundHeight() - ray.origin.y) / ray.direction.y);
    }
    // Where the ground under the play area's edges lies: (left x, bottom z, right x, top z).
    glm::vec4 SeenGround() const {
        const platform::Camera& camera = *platform::Camera::Main(*game.engine);
        auto ground = [&](glm::vec2 p_viewport) {
            const platform::Ray ray = camera.ViewportPointToRay(p_viewport);
            return ray.GetPoint((Rig().GroundHeight() - ray.origin.y) / ray.direction.y);
        };
        // The play area is the part of the view that the interface leaves to the level, given as
        // its low corner in x, y and its high corner in z, w.
        const glm::vec4 area = content::LevelView::PlayArea(
            {static_cast<float>(Input().screenWidth), static_cast<float>(Input().screenHeight)});
        // A tilted camera sees a wider strip of ground further away, so each edge is measured at
        // its middle only.
        const float midX = (area.x + area.z) / 2, midY = (area.y + area.w) / 2;
        return {ground({area.x, midY}).x, ground({midX, area.y}).z, ground({area.z, midY}).x,
                ground({midX, area.w}).z};
    }

    playtest::PlayedLevel game;
};

TEST_F(LevelCameraTest, ADragPansOverTheGroundKeepingTheGrabbedPointUnderThePointer) {
    const glm::quat turn = CameraObject().GetTransform().GetRotation();
    const float height = CameraObject().GetTransform().GetPosition().y;
    Wheel(50.0f, Centre());  // close enough that the level is bigger than the view
    // The ground point is taken after the zoom, since the drag has to hold on to what lies under
    // the pointer at that moment.
    const glm::vec3 grabbed = Ground(Centre());
    const glm::vec2 to = Centre() + glm::vec2(-60.0f, -40.0f);
    Drag(Centre(), to);
    EXPECT_NEAR(glm::distance(Ground(to), grabbed), 0.0f, 1e-3f);
    // Panning may only shift the camera, so the rotation is compared exactly.
    EXPECT_EQ(CameraObject().GetTransform().GetRotation(), turn);
    EXPECT_LT(CameraObject().GetTransform().GetPosition().y, height) << "zoomed in";
    EXPECT_TRUE(game.Level().GetPlayableCharacter<CharacterBuilder>()->IsIdle())
        << "a drag over the level is no tap";
    EXPECT_FALSE(game.Scene().BlockerMenu->IsOpened());
    EXPECT_TRUE(game.Scene().ShownMessages().empty());
}

TEST(LevelCameraTapTest, AReleaseIsATapOnlyIfThePointerMovedLessThanTenCanvasUnits) {
    struct Case {
        int width, height;
        float moved;  // pixels
        bool tap;
    };
    // 1920 x 1080 has a pixel to the canvas unit; 960 x 540 half a pixel.
    for (const Case c : {Case{1920, 1080, 0.0f, true}, Case{1920, 1080, 9.5f, true},
                         Case{1920, 1080, 10.0f, false}, Case{1920, 1080, 40.0f, false},
                         Case{960, 540, 4.5f, true}, Case{960, 540, 5.5f, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " moved " +
                     std::to_string(c.moved));
        // A fresh game for each case, so that a carrier sent off by one tap is not still walking
        // in the next.
        playtest::PlayedLevel game;
        game.engine->GetInput().screenWidth = c.width;
        game.engine->GetInput().screenHeight = c.height;
        // The frames run with the new screen size before the gas is turned into pixels, so that
        // the press is aimed in the resized view.
        game.Frames(2);
        const glm::vec2 at = game.ScreenOf(kGas.x, kGas.y);
        game.Press(at);
        // The limit is in canvas units, not pixels. At 960 x 540, 4.5 pixels are 9 units and still
        // a tap, while 5.5 pixels are 11 and no tap. Exactly 10 units is already too far.
        game.Release(at + glm::vec2(c.moved, 0.0f));
        game.Frames(2);
        // The gas can sends the carrier off when tapped, so a carrier that is no longer idle is
        // the sign of a tap.
        EXPECT_EQ(!game.Level().GetPlayableCharacter<CharacterCarrier>()->IsIdle(), c.tap);
    }
}

TEST_F(LevelCameraTest, TheWheelZoomsWithinItsLimitsAndNotOverTheInterface) {
    // The distance right after loading is the measure for the limits: MinZoom and MaxZoom are
    // factors of it, not distances.
    const float framed = Rig().Distance();
    ASSERT_GT(framed, 0.0f);
    EXPECT_NEAR(Rig().FramedDistance(), framed, 1e-3f);
    Wheel(1.0f, Centre());
    // One notch towards the level leaves 85% of the distance.
    EXPECT_NEAR(Rig().Distance(), framed * 0.85f, 1e-2f);
    // Far more notches than the range holds, so the result is the near limit itself; the 80
    // notches back do the same for the far one.
    Wheel(50.0f, Centre());
    EXPECT_NEAR(Rig().Distance(), framed * Rig().MinZoom, 1e-2f);
    Wheel(-80.0f, Centre());
    EXPECT_NEAR(Rig().Distance(), framed * Rig().MaxZoom, 1e-2f);

    // Over a button of the heads-up display the wheel is the interface's.
    const auto* button =
        game.Scene().LevelScreen->GetSceneObject().GetComponentInChildren<platform::Button>();
    ASSERT_TRUE(button);
    const glm::vec3 before = CameraObject().GetTransform().GetPosition();
    // The camera is at its far limit here, so zooming in would be possible and would show if the
    // wheel reached it.
    Wheel(3.0f, playtest::PlayedLevel::CentreOf(*button));
    EXPECT_EQ(CameraObject().GetTransform().GetPosition(), before);
}

// Pans hard in several directions at three zooms and checks after each that no empty border was
// opened that the zoom did not call for.
TEST_F(LevelCameraTest, PanningStopsWhereTheLevelWouldLeaveTheScreen) {
    // On each axis the play area either shows nothing but level or holds the whole of it
    // (level 1 is 11 x 7 at a tile a unit).
    auto onScreen = [&](const char* p_when) {
        const glm::vec4 seen = SeenGround();
        const glm::vec2 low{seen.x, seen.y}, high{seen.z, seen.w}, level{11.0f, 7.0f};
        for (int axis = 0; axis < 2; ++axis) {
            SCOPED_TRACE(std::string(p_when) + (axis ? ", z" : ", x"));
            // Take the x axis, where the level runs from 0 to 11. If 8 units are seen, they must
            // lie within 0 to 11; if 14 are seen, they must reach from 0 or less to 11 or more.
            // The axes are judged apart, as one may fit while the other does not.
            if (high[axis] - low[axis] < level[axis]) {
                EXPECT_GE(low[axis], -1e-3f);
                EXPECT_LE(high[axis], level[axis] + 1e-3f);
            } else {
                EXPECT_LE(low[axis], 1e-3f);
                EXPECT_GE(high[axis], level[axis] - 1e-3f);
            }
        }
    };
    onScreen("as framed");
    // The zooms build on one another: first fully in, then two notches back, then fully out.
    for (const float notches : {50.0f, -2.0f, -80.0f}) {
        Wheel(notches, Centre());
        for (const glm::vec2 push : {glm::vec2(700, 0), glm::vec2(-700, 0), glm::vec2(0, 400),
                                     glm::vec2(0, -400), glm::vec2(600, 300)}) {
            // Each drag starts again from the centre, so three in a row carry the camera further
            // than a single one could, up against the edge.
            for (int i = 0; i < 3; ++i)
                Drag(Centre(), Centre() + push);
            onScreen(("zoom " + std::to_string(notches) + ", push " + std::to_string(push.x) + " " +
                      std::to_string(push.y))
                         .c_str());
        }
    }
}

TEST_F(LevelCameraTest, TwoFingersPinchAboutTheirMidpoint) {
    const float framed = Rig().Distance();
    // The pinch is centred on free ground, where a mistaken tap would have something to act on.
    const glm::vec2 middle = game.ScreenOf(kGround.x, kGround.y);
    Input().TouchDown(1, middle - glm::vec2(100.0f, 0.0f));
    Input().TouchDown(2, middle + glm::vec2(100.0f, 0.0f));
    game.Frame();
    for (int i = 1; i <= 5; ++i) {
        // The fingers start 200 pixels apart and end 400 apart, as half grows from 100 to 200. The
        // distance shrinks by the ratio 200 / 400, to half of the framed one.
        const float half = 100.0f + 20.0f * static_cast<float>(i);
        Input().TouchMove(1, middle - glm::vec2(half, 0.0f));
        Input().TouchMove(2, middle + glm::vec2(half, 0.0f));
        game.Frame();
    }
    EXPECT_NEAR(Rig().Distance(), framed * 0.5f, 1e-2f) << "the fingers spread twice as far";
    // The ground between the fingers stays under their midpoint, to within half a pixel.
    EXPECT_NEAR(glm::distance(game.ScreenOf(kGround.x, kGround.y), middle), 0.0f, 0.5f);
    // The fingers leave one after the other, so for a frame a single finger is down; its release
    // must not pass for a tap either.
    Input().TouchUp(2, middle + glm::vec2(200.0f, 0.0f));
    game.Frame();
    Input().TouchUp(1, middle - glm::vec2(200.0f, 0.0f));
    game.Frame();
    game.Frames(2);
    EXPECT_TRUE(game.Level().GetPlayableCharacter<CharacterBuilder>()->IsIdle())
        << "a pinch is no tap";
    EXPECT_FALSE(game.Scene().BlockerMenu->IsOpened());

    // Quick, with the first finger held still over free ground: still no tap.
    Input().TouchDown(1, middle);
    Input().TouchDown(2, middle + glm::vec2(100.0f, 0.0f));
    game.Frame();
    Input().TouchMove(2, middle + glm::vec2(160.0f, 0.0f));
    game.Frame();
    Input().TouchUp(2, middle + glm::vec2(160.0f, 0.0f));
    Input().TouchUp(1, middle);
    game.Frames(3);
    EXPECT_FALSE(game.Scene().BlockerMenu->IsOpened());

    // Begun on the interface, two fingers do nothing to the camera.
    const auto* button =
        game.Scene().LevelScreen->GetSceneObject().GetComponentInChildren<platform::Button>();
    ASSERT_TRUE(button);
    const glm::vec2 on = playtest::PlayedLevel::CentreOf(*button);
    const glm::vec3 before = CameraObject().GetTransform().GetPosition();
    // One finger is on the button and one on the level, so a camera that looked only at the second
    // would still move.
    Input().TouchDown(3, on);
    Input().TouchDown(4, Centre());
    game.Frame();
    Input().TouchMove(4, Centre() + glm::vec2(300.0f, 0.0f));
    game.Frame();
    EXPECT_EQ(CameraObject().GetTransform().GetPosition(), before);
    Input().TouchUp(4, Centre());
    Input().TouchUp(3, on);
    game.Frame();
}

TEST_F(LevelCameraTest, NothingMovesWhilePausedAndEachLoadStartsFromTheFraming) {
    const glm::vec3 framed = CameraObject().GetTransform().GetPosition();
    game.Level().Pause(true);
    // The same gestures are repeated after the pause. That they move the camera then shows that it
    // was the pause that held it, not gestures too weak to count.
    Wheel(5.0f, Centre());
    Drag(Centre(), Centre() + glm::vec2(200.0f, 0.0f));
    EXPECT_EQ(CameraObject().GetTransform().GetPosition(), framed);
    game.Level().Pause(false);
    Wheel(5.0f, Centre());
    Drag(Centre(), Centre() + glm::vec2(200.0f, 0.0f));
    EXPECT_NE(CameraObject().GetTransform().GetPosition(), framed);
    // Loading the level again must drop the zoom and pan made above, even though the scene is the
    // same.
    game.Scene().OnLevelLoad(1);
    game.Frames(2);
    const glm::vec3 again = CameraObject().GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(again, framed), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game
