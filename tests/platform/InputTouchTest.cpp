// Fingers on the screen: every one is kept, and only the first one down drives the pointer.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/headless/HeadlessBackend.h"

namespace platform {
namespace {

TEST(InputTouchTest, TheFirstFingerPressesThePointerAndASecondOnlyJoinsTheTouches) {
    Input input;
    // The first argument is the finger's id, which stays the same until it lifts. Touches() keeps
    // the order of pressing, so finger 9 is entry 1.
    input.TouchDown(7, {100, 200});
    input.TouchDown(9, {300, 200});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition, glm::vec2(100, 200));
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[1].fingerId, 9);

    input.BeginFrame();
    input.TouchMove(9, {400, 250});
    input.TouchMove(7, {90, 190});
    EXPECT_EQ(input.Touches()[1].position, glm::vec2(400, 250));
    // A move changes only the current position. The place where the finger went down is kept.
    EXPECT_EQ(input.Touches()[1].pressPosition, glm::vec2(300, 200));
    EXPECT_EQ(input.mousePosition, glm::vec2(90, 190)) << "only the first finger moves it";
    // From (100, 200) to (90, 190), by finger 7 alone. The 100 that finger 9 moved in x is not
    // part of it.
    EXPECT_EQ(input.MouseDelta(), glm::vec2(-10, -10));

    // The first lifts: the pointer lets go, and the finger left down never presses it.
    input.BeginFrame();
    // Lifting also carries a position, and the pointer takes it before it lets go.
    input.TouchUp(7, {95, 195});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition, glm::vec2(95, 195));
    EXPECT_TRUE(input.PointerSharedTheScreen()) << "that press was a two-finger gesture";
    input.BeginFrame();
    // Finger 9 is still down, so this new finger does not become the pointer, and neither does
    // finger 9.
    input.TouchDown(11, {500, 500});
    input.TouchMove(9, {10, 10});
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition, glm::vec2(95, 195));
    EXPECT_EQ(input.Touches().size(), 2u);

    // Once the screen is bare, the next finger drives the pointer again.
    input.TouchUp(9, {10, 10});
    input.TouchUp(11, {500, 500});
    // An id that isn't down is ignored.
    input.TouchUp(42, {0, 0});  // never seen down
    EXPECT_TRUE(input.Touches().empty());
    input.TouchDown(12, {5, 6});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.PointerSharedTheScreen()) << "a new press, alone";
    EXPECT_EQ(input.mousePosition, glm::vec2(5, 6));
}

TEST(InputTouchTest, TheHeadlessBackendPlaysScriptedFingers) {
    Engine engine;
    using Kind = ScriptedPointerEvent::Kind;
    // Each entry begins with its time in seconds and ends with its finger id. Finger 1 has no
    // TouchUp, so it stays down to the end.
    HeadlessBackend backend({{0.0f, Kind::TouchDown, {10, 10}, 0, 0.0f, 1},
                             {0.0f, Kind::TouchDown, {50, 10}, 0, 0.0f, 2},
                             {0.05f, Kind::TouchMove, {80, 10}, 0, 0.0f, 2},
                             {0.1f, Kind::TouchUp, {80, 10}, 0, 0.0f, 2}});
    ASSERT_TRUE(backend.Open(engine));
    // Plays what is due at time 0, the two presses, before any frame runs.
    backend.PumpEvents(engine);
    const Input& input = engine.GetInput();
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Three frames must reach the move at 0.05 s, and the three after them the lift at 0.1 s.
    for (int i = 0; i < 3; ++i) {
        engine.Frame(HeadlessBackend::kFrameSeconds);
        backend.PumpEvents(engine);
    }
    EXPECT_EQ(input.Touches()[1].position, glm::vec2(80, 10));
    for (int i = 0; i < 3; ++i) {
        engine.Frame(HeadlessBackend::kFrameSeconds);
        backend.PumpEvents(engine);
    }
    EXPECT_EQ(input.Touches().size(), 1u);
    EXPECT_TRUE(input.GetMouseButton(0)) << "the first finger is still down";
}

}  // namespace
}  // namespace platform
