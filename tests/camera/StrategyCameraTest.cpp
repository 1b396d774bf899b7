// The orbit-and-pan rig and the two simpler camera movers, driven through the engine's input.
#include "camera/StrategyCamera.h"

#include <gtest/gtest.h>

#include "camera/CameraController.h"
#include "camera/DragController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/input/KeyCodes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "units/WorldMouseEvents.h"

namespace game {
namespace {

// A fixed step makes speeds easy to follow: 60 frames are one second.
constexpr float kFrame = 1.0f / 60.0f;
using Button = StrategyCamera::MouseButton;

// Holds a bare engine and the rig under test. The rig object carries position and rotation, its
// child carries the camera, and the zoom is the child's local z, which is negative because the
// camera sits behind the pivot.
class StrategyCameraTest : public ::testing::Test {
protected:
    // A rig looking down at p_pitch degrees, its camera p_zoom behind it along its z.
    StrategyCamera& MakeRig(float p_pitch = 45.0f, float p_zoom = -5.0f) {
        platform::SceneObject& object = engine.CreateObject("Rig");
        object.GetTransform().localRotation = StrategyCamera::FromEulerAngles({p_pitch, 0, 0});
        platform::SceneObject& camera = object.CreateChild("Camera");
        camera.AddComponent<platform::Camera>();
        camera.GetTransform().localPosition = {0.0f, 0.0f, p_zoom};
        rig = &object;
        // Added last, so that the camera child and its offset are in place when the component
        // starts.
        return object.AddComponent<StrategyCamera>();
    }
    float CameraZ() const { return rig->GetChild(0)->GetTransform().localPosition.z; }
    void Frame() { engine.Frame(kFrame); }

    platform::Engine engine;
    platform::SceneObject* rig = nullptr;
};

TEST_F(StrategyCameraTest, ConstructionValues) {
    // Built without an engine or an object, and hides the fixture's pointer of the same name.
    // Later tests count on these values, such as the speed of 2, the shift factor of 3 and the
    // zoom range of 1 to 10.
    const StrategyCamera rig;
    EXPECT_EQ(rig.HorizontalOrbitingAxis, "Mouse X");
    EXPECT_EQ(rig.VerticalOrbitingAxis, "Mouse Y");
    EXPECT_EQ(rig.OrbitingMouseButton, Button::MiddleMouseButton);
    EXPECT_FALSE(rig.InvertVertical);
    EXPECT_FALSE(rig.InvertHorizontal);
    EXPECT_EQ(rig.HorizontalRotateSpeed, 0.0f);
    EXPECT_EQ(rig.VerticalRotateSpeed, 1.0f);
    EXPECT_EQ(rig.MinVerticalAngle, 10.0f);
    EXPECT_EQ(rig.MaxVerticalAngle, 80.0f);
    EXPECT_EQ(rig.MovementForwardAxis, "Vertical");
    EXPECT_EQ(rig.MovementSidewaysAxis, "Horizontal");
    EXPECT_EQ(rig.FastSpeedKey, platform::KeyCodes::LeftShift);
    EXPECT_EQ(rig.DraggingMouseButton, Button::RightMouseButton);
    EXPECT_FALSE(rig.InvertDragging);
    EXPECT_EQ(rig.MovementSpeed, 2.0f);
    EXPECT_EQ(rig.FastMovementMultiplier, 3.0f);
    EXPECT_EQ(rig.DraggingSpeed, 1.0f);
    EXPECT_FALSE(rig.ConstrainPosition);
    EXPECT_EQ(rig.MinPosition, glm::vec3(0.0f));
    EXPECT_EQ(rig.MaxPosition, glm::vec3(0.0f));
    EXPECT_EQ(rig.InputAxisZoom, "Mouse ScrollWheel");
    EXPECT_FALSE(rig.InvertZooming);
    EXPECT_EQ(rig.ZoomSensitivity, 1.0f);
    EXPECT_EQ(rig.ZoomInterpolationSpeed, 1.0f);
    EXPECT_EQ(rig.MinZoomDistance, 1.0f);
    EXPECT_EQ(rig.MaxZoomDistance, 10.0f);
    EXPECT_FALSE(rig.PreventClipping);
    EXPECT_EQ(rig.ClippingDistance, 0.0f);
    EXPECT_EQ(rig.ClippingMask, 0);
    EXPECT_FALSE(rig.Target);
}

// The tests read pitch and yaw back from rotations, so the two conversions have to undo each
// other. Signs must survive as well: a yaw of -120 comes back as -120, not 240.
TEST_F(StrategyCameraTest, EulerAnglesRoundTrip) {
    for (const glm::vec3 angles :
         {glm::vec3(10, 0, 0), glm::vec3(80, 45, 0), glm::vec3(-30, -120, 15)}) {
        const glm::vec3 back = StrategyCamera::EulerAngles(StrategyCamera::FromEulerAngles(angles));
        EXPECT_NEAR(back.x, angles.x, 1e-3f);
        EXPECT_NEAR(back.y, angles.y, 1e-3f);
        EXPECT_NEAR(back.z, angles.z, 1e-3f);
    }
}

TEST_F(StrategyCameraTest, PitchNeverLeavesTenToEightyWhateverTheMouseDoes) {
    StrategyCamera& camera = MakeRig(45.0f);
    platform::Input& input = engine.GetInput();
    // Orbiting needs this button held; it stays down through the whole loop.
    input.PointerDown(static_cast<int>(Button::MiddleMouseButton));
    float x = 0.0f, y = 0.0f;
    for (int i = 0; i < 40; ++i) {
        // Wild sweeps up and down, big and small.
        y += (i % 10 < 5 ? 1.0f : -1.0f) * static_cast<float>(200 + 90 * (i % 7));
        // Sideways movement goes on all the time, so the yaw check below has something to refuse.
        x += 37.0f;
        input.PointerMove({x, y});
        Frame();
        const float pitch = StrategyCamera::EulerAngles(rig->GetTransform().GetRotation()).x;
        EXPECT_GE(pitch, 10.0f - 1e-3f) << i;
        EXPECT_LE(pitch, 80.0f + 1e-3f) << i;
        // HorizontalRotateSpeed is 0 by default, so the rig does not turn however far the pointer
        // goes sideways.
        EXPECT_NEAR(StrategyCamera::EulerAngles(camera.TargetRotation()).y, 0.0f, 1e-3f)
            << "no yaw at speed 0";
    }
}

TEST_F(StrategyCameraTest, TheZoomIsSeededFromTheCamerasDistanceAlongTheRig) {
    // Far from the world origin: the camera's world z is nowhere near its offset.
    platform::SceneObject& holder = engine.CreateObject("Holder");
    // With this parent the camera's world z is about 200 - 4 x cos 45° = 197.2, while its local z
    // is -4. Reading the wrong one would send the zoom to a limit.
    holder.GetTransform().localPosition = {40.0f, 30.0f, 200.0f};
    StrategyCamera& camera = MakeRig(45.0f, -4.0f);
    rig->SetParent(&holder, false);
    // Called by hand once the rig hangs under its parent, so that the zoom is read again in the
    // new place.
    camera.OnEnable();
    EXPECT_FLOAT_EQ(camera.TargetZoom(), -4.0f);
    Frame();
    EXPECT_FLOAT_EQ(CameraZ(), -4.0f) << "a still wheel leaves the camera where it was";
}

TEST_F(StrategyCameraTest, WithoutSmoothingTheCameraJumpsToTheTargetInOneFrame) {
    StrategyCamera& camera = MakeRig(45.0f, -5.0f);
    // Zero means no smoothing at all, not a camera that never arrives.
    camera.ZoomInterpolationSpeed = 0.0f;
    engine.GetInput().Scroll(-3.0f);
    Frame();
    EXPECT_FLOAT_EQ(CameraZ(), -8.0f);
    // Smoothed, the same step only starts the way there.
    camera.ZoomInterpolationSpeed = 1.0f;
    engine.GetInput().Scroll(3.0f);
    Frame();
    // The target is back at -5, but the camera covers only 3 x 1/60 = 0.05 of the 3 units in this
    // frame and stands at -7.95.
    EXPECT_NEAR(CameraZ(), -8.0f + 3.0f * kFrame, 1e-4f);
    EXPECT_FLOAT_EQ(camera.TargetZoom(), -5.0f);
}

TEST_F(StrategyCameraTest, ABlankZoomAxisStillZoomsWithTheWheel) {
    for (const char* axis : {"", "   "}) {
        StrategyCamera& camera = MakeRig(45.0f, -5.0f);
        camera.InputAxisZoom = axis;
        camera.ZoomInterpolationSpeed = 0.0f;
        engine.GetInput().Scroll(2.0f);
        Frame();
        EXPECT_FLOAT_EQ(CameraZ(), -3.0f) << '"' << axis << '"';
        // The old rig goes before the next pass makes its own, so that the second scroll meets one
        // rig only.
        rig->Destroy();
        Frame();
    }
}

TEST_F(StrategyCameraTest, AnUnknownAxisIsNamedAndReadsAsZero) {
    platform::LogCapture log;
    StrategyCamera& camera = MakeRig(45.0f, -5.0f);
    camera.InputAxisZoom = "Mouse Wheel";
    // Enabling is when the name is looked at, so it is repeated after the change. The log capture
    // has to exist by then.
    camera.OnEnable();
    EXPECT_TRUE(log.Contains("\"Mouse Wheel\" is no input axis"));
    engine.GetInput().Scroll(2.0f);
    Frame();
    EXPECT_FLOAT_EQ(CameraZ(), -5.0f);
}

TEST_F(StrategyCameraTest, TheZoomRangeIsMinusTenToMinusOneUnlessGeometryIsInTheWay) {
    // At a pitch of 90 the zoom runs straight up, so distances from the pivot can be read as
    // heights.
    StrategyCamera& camera = MakeRig(90.0f, -5.0f);  // looking straight down
    camera.ZoomInterpolationSpeed = 0.0f;
    camera.PreventClipping = true;
    // A mask has one bit for each layer, and this one takes in layer 3 alone.
    camera.ClippingMask = 1 << 3;
    engine.GetInput().Scroll(-50.0f);
    Frame();
    EXPECT_FLOAT_EQ(CameraZ(), -10.0f);
    // The stored target must be held in range too, not just the camera. A target left at -55 would
    // only come back to -5 here, while one held at -10 goes past the near limit and stops at -1.
    engine.GetInput().Scroll(50.0f);
    Frame();
    EXPECT_FLOAT_EQ(CameraZ(), -1.0f);

    // A roof 4 units over the pivot, on a tested layer: the camera stays above it.
    platform::SceneObject& roof = engine.CreateObject("Roof");
    roof.layer = 3;
    roof.GetTransform().localPosition = {0.0f, 4.5f, 0.0f};
    roof.AddComponent<platform::BoxCollider>().size = {4.0f, 1.0f, 4.0f};
    camera.ClippingDistance = 0.5f;
    Frame();
    // The roof is 1 thick around 4.5, so its top is at 5.0. Adding the ClippingDistance of 0.5
    // gives 5.5, and the camera at -1 is pushed out to there.
    EXPECT_NEAR(camera.MinimumZoomDistance(), 5.5f, 1e-4f);
    EXPECT_NEAR(CameraZ(), -5.5f, 1e-4f);
    // On a layer the mask leaves out, the roof is not in the way.
    roof.layer = 0;
    // With nothing in the way the minimum falls back to MinZoomDistance.
    Frame();
    EXPECT_FLOAT_EQ(camera.MinimumZoomDistance(), 1.0f);
}

TEST_F(StrategyCameraTest, KeysAndDraggingMoveTheRigOnlyOverTheGround) {
    StrategyCamera& camera = MakeRig(60.0f, -5.0f);
    platform::Input& input = engine.GetInput();
    const glm::vec3 start = rig->GetTransform().GetPosition();
    // A key counts as held until KeyUp, so one call drives all the frames below.
    input.KeyDown(platform::KeyCodes::W);
    for (int i = 0; i < 60; ++i)
        Frame();
    glm::vec3 moved = rig->GetTransform().GetPosition() - start;
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f) << "the pitch does not tilt the movement";
    EXPECT_NEAR(moved.z, 2.0f, 1e-3f) << "MovementSpeed a second";
    input.KeyDown(platform::KeyCodes::LeftShift);
    for (int i = 0; i < 60; ++i)
        Frame();
    // Measured from the start, so the first second's 2 units are included: 2 + 2 x 3 = 8.
    moved = rig->GetTransform().GetPosition() - start;
    EXPECT_NEAR(moved.z, 2.0f + 6.0f, 1e-3f) << "three times as fast with shift";
    input.KeyUp(platform::KeyCodes::W);
    input.KeyUp(platform::KeyCodes::LeftShift);

    // Right button held, pointer dragged: the rig moves sideways and forward on the ground.
    const glm::vec3 before = camera.TargetPosition();
    input.PointerDown(static_cast<int>(Button::RightMouseButton));
    // This frame lets the rig see the button down before the pointer moves, so the whole 100
    // pixels count as dragging.
    Frame();
    input.PointerMove(input.mousePosition + glm::vec2(100.0f, 100.0f));
    Frame();
    moved = rig->GetTransform().GetPosition() - before;
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_GT(glm::length(moved), 0.0f);
    // A set target is followed instead.
    platform::SceneObject& target = engine.CreateObject("Target");
    target.GetTransform().localPosition = {7.0f, 1.0f, -3.0f};
    camera.Target = platform::Handle<platform::SceneObject>(&target);
    // One frame is enough: the rig takes the target's position exactly, height included, without
    // easing towards it.
    Frame();
    EXPECT_EQ(rig->GetTransform().GetPosition(), glm::vec3(7.0f, 1.0f, -3.0f));
}

TEST_F(StrategyCameraTest, ConstrainedMovementStaysInTheBox) {
    StrategyCamera& camera = MakeRig(60.0f, -5.0f);
    camera.ConstrainPosition = true;
    camera.MinPosition = {-1.0f, -1.0f, -1.0f};
    camera.MaxPosition = {1.0f, 1.0f, 0.5f};
    engine.GetInput().KeyDown(platform::KeyCodes::Up);
    // Two seconds at speed 2 would cover 4 units, so the rig meets the limit at 0.5 early and has
    // to stay there.
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_FLOAT_EQ(rig->GetTransform().GetPosition().z, 0.5f);
}

// The pointer dragged over a camera looking down at the ground: the grabbed ground point stays
// under it, and the camera keeps its height.
TEST(CameraControllerTest, ADragPansOnTheGroundPlane) {
    platform::Engine engine;
    engine.GetInput().screenWidth = 800;
    engine.GetInput().screenHeight = 600;
    platform::SceneObject& object = engine.CreateObject("Camera");
    object.tag = "MainCamera";
    object.AddComponent<platform::Camera>();
    object.GetTransform().localPosition = {3.0f, 20.0f, -10.0f};
    object.GetTransform().localRotation = StrategyCamera::FromEulerAngles({60.0f, 0.0f, 0.0f});
    auto& controller = object.AddComponent<CameraController>();
    const auto* camera = object.GetComponent<platform::Camera>();

    // These flags are static and set by hand here in place of real mouse events. They outlast the
    // test, so both are put back to false before it ends.
    WorldMouseEvents::IsPointerDown = WorldMouseEvents::IsPointer = true;
    engine.GetInput().PointerMove({400.0f, 300.0f});
    engine.Frame(kFrame);
    // The pointer is at the centre of the 800 x 600 screen. From a height of 20 at a pitch of 60
    // the view meets the ground 20 / tan 60° = 11.5 ahead, near (3, 0, 1.5).
    const glm::vec3 grabbed = controller.MouseStart;
    EXPECT_NEAR(grabbed.y, 0.0f, 1e-4f);
    // Only the first frame is a press. From here the pointer is merely held, so the grabbed point
    // stays as it was.
    WorldMouseEvents::IsPointerDown = false;
    for (const glm::vec2 pointer : {glm::vec2(300, 250), glm::vec2(650, 100)}) {
        engine.GetInput().PointerMove(pointer);
        engine.Frame(kFrame);
        EXPECT_NEAR(object.GetTransform().GetPosition().y, 20.0f, 1e-4f);
        // The point is projected back through the moved camera, which checks the pan without
        // repeating its arithmetic.
        const glm::vec3 seen = camera->WorldToScreenPoint(grabbed);
        EXPECT_NEAR(seen.x, pointer.x, 0.05f);
        EXPECT_NEAR(seen.y, pointer.y, 0.05f);
    }
    WorldMouseEvents::IsPointer = false;
}

TEST(DragControllerTest, ZoomStopsOnceOutsideTheRangeButOneStepMayOvershoot) {
    platform::Engine engine;
    platform::SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<platform::Camera>();
    cameraObject.GetTransform().localPosition = {0.0f, 0.0f, -5.0f};
    auto& controller = engine.CreateObject("Pivot").AddComponent<DragController>();
    controller.zoomSpeed = 2.0f;
    controller.minZoomDist = 2.0f;
    controller.maxZoomDist = 8.0f;
    // The pivot is at the origin and the camera behind it on the z axis, so the negated z is the
    // distance.
    auto distance = [&] { return -cameraObject.GetTransform().GetPosition().z; };
    for (int i = 0; i < 3; ++i) {
        engine.GetInput().Scroll(1.0f);
        engine.Frame(kFrame);
    }
    EXPECT_FLOAT_EQ(distance(), 1.0f) << "5, 3, 1: the last step went past 2, then it stops";
    // At 1 the camera is already too near, yet zooming out must still work. It goes 1, 3, 5, 7, 9:
    // the step from 7 is allowed because 7 is below 8, and the last two notches do nothing.
    for (int i = 0; i < 6; ++i) {
        engine.GetInput().Scroll(-1.0f);
        engine.Frame(kFrame);
    }
    EXPECT_FLOAT_EQ(distance(), 9.0f);
    // Focusing moves the pivot that carries the controller, straight to the given point.
    controller.FocusOnPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(controller.GetTransform().GetPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace game
