/*
 * Drives coroutines through a component's StartRoutine and the engine's frames, and checks when
 * each one resumes and what ends it. The routines append words to a trace and the fixture's
 * Frame() appends a bar after each engine frame, so the position of a word among the bars tells in
 * which frame it ran. Words before the first bar come from StartRoutine itself or from the first
 * frame. The count of live routines shows whether finished and stopped ones are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Routine.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

// StartRoutine is called on a component, so an empty one is enough to own the routines.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    Host& NewHost() { return engine.CreateObject("host").AddComponent<Host>(); }
    void Frame() {
        engine.Frame(kStep);
        trace.push_back("|");
    }
    static constexpr float kStep = 0.25f;  // exact in binary, so times add up exactly
    Engine engine;
    Trace trace;
};

// The trace is taken by reference and used after each wait, so it must outlive the routine.
Routine Steps(Trace& p_trace) {
    p_trace.push_back("a");
    co_await NextFrame{};
    p_trace.push_back("b");
    co_await NextFrame{};
    p_trace.push_back("c");
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOnceAFrame) {
    NewHost().StartRoutine(Steps(trace));
    EXPECT_EQ(trace, (Trace{"a"}));
    Frame();
    Frame();
    Frame();
    // "a" was written inside StartRoutine; "b" and "c" each took one frame. The third frame adds
    // only its bar, as the routine had already ended.
    EXPECT_EQ(trace, (Trace{"a", "b", "|", "c", "|", "|"}));
    EXPECT_EQ(engine.GetRoutines().Count(), 0);
}

Routine WaitSeconds(Trace& p_trace, float p_seconds) {
    co_await Seconds{p_seconds};
    p_trace.push_back("done");
}

// The wait is over once game time has reached the due time, equality included: 0.5 s at 0.25 s a
// frame is exactly two frames.
TEST_F(RoutineTest, SecondsCountScaledGameTime) {
    NewHost().StartRoutine(WaitSeconds(trace, 0.5f));
    Frame();  // t = 0.25
    Frame();  // t = 0.5: due
    EXPECT_EQ(trace, (Trace{"|", "done", "|"}));

    trace.clear();
    // Halving the time scale makes a frame worth 0.125 s of game time, so half the wait again
    // takes two frames.
    engine.GetTime().timeScale = 0.5f;
    NewHost().StartRoutine(WaitSeconds(trace, 0.25f));
    Frame();  // +0.125
    Frame();  // +0.25: due
    EXPECT_EQ(trace, (Trace{"|", "done", "|"}));
}

Routine Child(Trace& p_trace) {
    p_trace.push_back("child1");
    co_await NextFrame{};
    p_trace.push_back("child2");
}

Routine Parent(Trace& p_trace) {
    p_trace.push_back("parent1");
    // Awaiting a routine starts it at once, which is why "child1" is in the trace before any frame
    // has run.
    co_await Child(p_trace);
    p_trace.push_back("parent2");
}

TEST_F(RoutineTest, AChildRoutineRunsToItsEndBeforeTheParentGoesOn) {
    NewHost().StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (Trace{"parent1", "child1"}));
    Frame();
    // The finished child hands straight back to its parent in the same frame.
    EXPECT_EQ(trace, (Trace{"parent1", "child1", "child2", "parent2", "|"}));
}

Routine Forever(Trace& p_trace) {
    for (;;) {
        p_trace.push_back("tick");
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StopsWithItsComponentsDestructionOrDeactivation) {
    Host& destroyed = NewHost();
    destroyed.StartRoutine(Forever(trace));
    Host& deactivated = NewHost();
    deactivated.StartRoutine(Forever(trace));
    EXPECT_EQ(engine.GetRoutines().Count(), 2);
    engine.DestroyImmediate(destroyed.GetSceneObject());
    deactivated.GetSceneObject().SetActive(false);
    // Both are gone as soon as the calls return, with no frame needed to clear them away.
    EXPECT_EQ(engine.GetRoutines().Count(), 0);
    // Drops the two ticks written when the routines started, so that a later tick could only come
    // from one still running.
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (Trace{"|"}));
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartOne) {
    LogCapture log;
    Host& host = NewHost();
    host.GetSceneObject().SetActive(false);
    // Calling Forever only creates the coroutine. Its body would write "tick" at once if it ran,
    // and the trace below has none, so a refused routine never begins. Activating the object later
    // doesn't start it either.
    EXPECT_FALSE(host.StartRoutine(Forever(trace)));
    Frame();
    host.GetSceneObject().SetActive(true);
    Frame();
    EXPECT_EQ(trace, (Trace{"|", "|"}));
    EXPECT_EQ(engine.GetRoutines().Count(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Routine couldn't be started: host is inactive"));
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    Host& host = NewHost();
    Trace other;
    const RoutineId id = host.StartRoutine(Forever(trace));
    host.StartRoutine(Forever(other));
    host.StopRoutine(id);
    Frame();
    EXPECT_EQ(trace, (Trace{"tick", "|"}));
    // No bars here, since Frame() writes them to the fixture's trace only: one tick from the start
    // and one from the frame.
    EXPECT_EQ(other, (Trace{"tick", "tick"}));
}

// Stops another routine when its frame is destroyed, as a routine's locals may.
struct StopOnExit {
    Component& host;
    RoutineId other;
    ~StopOnExit() { host.StopRoutine(other); }
};

Routine Guarding(Component& p_host, RoutineId p_other) {
    // The guard exists once the body has begun, which StartRoutine sees to. From then on it lives
    // in the suspended frame, and destroying that frame runs its destructor.
    StopOnExit guard{p_host, p_other};
    while (true)
        co_await NextFrame{};
}

TEST_F(RoutineTest, StoppingARoutineWhoseEndStopsAnotherLeavesNoneBehind) {
    Host& host = NewHost();
    const RoutineId first = host.StartRoutine(Forever(trace));
    const RoutineId guard = host.StartRoutine(Guarding(host, first));
    host.StartRoutine(Forever(trace));
    EXPECT_EQ(engine.GetRoutines().Count(), 3);
    // Stopping the guard destroys its frame, whose local calls StopRoutine for the first routine
    // while this call is still under way. The stopped routines lie on both sides of nothing but
    // each other, and the third must survive: 3 - 2 = 1.
    host.StopRoutine(guard);
    EXPECT_EQ(engine.GetRoutines().Count(), 1);
}

}  // namespace
}  // namespace platform
