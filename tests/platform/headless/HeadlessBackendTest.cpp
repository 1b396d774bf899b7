/*
 * Runs the engine on a backend with no window, a fixed frame length and a script of pointer
 * events, and checks in which frame each event is seen. The order within a frame matters:
 * PumpEvents hands the due events to the engine's input, Frame lets the probe's Update read them,
 * and Present closes the round. The script is deliberately not in time order, so the result
 * depends on event times.
 */
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace platform {
namespace {

using Kind = ScriptedPointerEvent::Kind;

// Records what Update saw of the pointer each frame.
class PointerProbe : public Component {
public:
    struct Seen {
        int frame;
        bool down, held, up;
        glm::vec2 position;
        float scroll;
    };
    std::vector<Seen> seen;
    void Update() override {
        const Input& in = GetEngine().GetInput();
        seen.push_back({GetEngine().GetTime().frameCount, in.GetMouseButtonDown(0),
                        in.GetMouseButton(0), in.GetMouseButtonUp(0), in.mousePosition,
                        in.mouseScrollDelta});
    }
};

TEST(HeadlessBackendTest, FixedFramesAndScriptedPointerEventsAtTheirTimes) {
    Engine engine;
    auto& probe = engine.CreateObject("probe").AddComponent<PointerProbe>();
    // Frame k starts at k/60 s: 0.05 s is frame 3, 0.1 s frame 6.
    HeadlessBackend backend({{0.1f, Kind::Up, {12, 34}, 0, 0},
                             {0.05f, Kind::Down, {10, 20}, 0, 0},
                             {0.05f, Kind::Scroll, {11, 21}, 0, 2.0f}});
    ASSERT_TRUE(backend.Open(engine));
    for (int i = 0; i < 8; ++i) {
        // Pumped before the frame runs, so an event due at the frame's start is visible to Update
        // in that same frame.
        ASSERT_TRUE(backend.PumpEvents(engine));
        EXPECT_FLOAT_EQ(backend.FrameSeconds(), 1.0f / 60.0f);
        engine.Frame(backend.FrameSeconds());
        backend.Present(engine);
    }
    EXPECT_EQ(backend.PendingEvents(), 0);
    ASSERT_EQ(probe.seen.size(), 8u);
    // seen[k] is frame k + 1, which started at k/60 s.
    for (int k = 0; k < 8; ++k) {
        const auto& s = probe.seen[static_cast<size_t>(k)];
        // Pressed and released are each true for one frame. The press at 0.05 s falls on k = 3 and
        // the release at 0.1 s on k = 6, so the button is held for k = 3, 4 and 5 and no longer in
        // the release frame.
        EXPECT_EQ(s.down, k == 3) << k;
        EXPECT_EQ(s.held, k >= 3 && k < 6) << k;
        EXPECT_EQ(s.up, k == 6) << k;
        EXPECT_FLOAT_EQ(s.scroll, k == 3 ? 2.0f : 0.0f) << k;
    }
    // Down and Scroll share the time 0.05 s and keep their script order, so Scroll's position is
    // the one left.
    EXPECT_EQ(probe.seen[3].position, glm::vec2(11, 21)) << "the later event of a frame wins";
    // No event comes after the release, and the pointer stays where that put it.
    EXPECT_EQ(probe.seen[7].position, glm::vec2(12, 34));
    EXPECT_FLOAT_EQ(engine.GetTime().time, 8.0f / 60.0f);
}

}  // namespace
}  // namespace platform
