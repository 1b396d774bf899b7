/*
 * Drives DelayedCall through hand-made engine frames and checks when, in what order and how often
 * its callbacks run. Most tests schedule callbacks that append a label to a shared trace, advance
 * the engine and compare the trace. Delays given to To count down in fixed steps, while ToTask
 * uses a timer thread and real time, so the tests of the latter poll against a steady clock. The
 * rest covers killing, disposing and destroying while calls are pending.
 */
#include "app/DelayedCall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TaskTimer.h"

namespace game {
namespace {

using Trace = std::vector<std::string>;

class DelayedCallTest : public ::testing::Test {
protected:
    // The reference is bound in the initialiser list, so the engine must already exist; this works
    // because engine is declared before delayed.
    DelayedCallTest() : delayed(engine.CreateObject("DelayedCall").AddComponent<DelayedCall>()) {
        engine.RunFrames(1);  // started: it advances its tasks from now on
    }
    // The label is copied into the callback but the trace is reached through the fixture, so a
    // callback must not run after the fixture is gone.
    DelayedDelegate Mark(std::string p_label) {
        return [this, p_label] { trace.push_back(p_label); };
    }
    // Advances one frame of p_seconds; the default is one fixed step, one update.
    void Frame(float p_seconds = kStep) { engine.Frame(p_seconds); }

    static constexpr float kStep = 0.02f;  // the engine's fixed step
    platform::Engine engine;
    DelayedCall& delayed;
    Trace trace;
};

TEST_F(DelayedCallTest, ADelayLastsItsTimeWhateverTheFrameRate) {
    // 1 s is the 51st fixed step (see below): due once 1.02 s of steps have passed since it was
    // scheduled, less what was left over from before, in whichever frame reaches it.
    for (float frameSeconds : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f, 0.001f, 0.5f}) {
        trace.clear();
        delayed.To(Mark("done"), 1.0f);
        // Summed as a double: the 0.001f case adds over a thousand frames, and float rounding
        // would blur the bounds below.
        double elapsed = 0.0;
        // The 3 s bound turns a call that never runs into a failed expectation instead of an
        // endless loop.
        while (trace.empty() && elapsed < 3.0) {
            Frame(frameSeconds);
            elapsed += frameSeconds;
        }
        EXPECT_EQ(trace, (Trace{"done"})) << frameSeconds;
        EXPECT_GT(elapsed, 1.0) << frameSeconds;
        // 51 steps of 0.02 s make 1.02 s, and the test sees the callback only at a frame's end,
        // which may overshoot by one frame. With 0.5 s frames the third one reaches it, at 1.5 s
        // against a bound of 1.52 s.
        EXPECT_LT(elapsed, 1.02 + frameSeconds + 1e-6) << frameSeconds;
        EXPECT_EQ(delayed.PendingCount(), 0);
    }
}

TEST_F(DelayedCallTest, AStepIsRealTimeEvenWhenTheGameIsSlowedOrPaused) {
    // Scaled game time stands still from here, so the five frames complete the 0.1 s delay only if
    // the countdown ignores timeScale.
    engine.GetTime().timeScale = 0.0f;
    delayed.To(Mark("done"), 0.1f);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(trace, (Trace{"done"}));
}

TEST_F(DelayedCallTest, ABadFrameLengthNeitherStallsNorFloodsTheSteps) {
    delayed.To(Mark("soon"), 0.5f);
    delayed.To(Mark("late"), 1.5f);
    for (float nonsense :
         {std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity()}) {
        Frame(nonsense);
    }
    EXPECT_TRUE(trace.empty()) << "a frame of no sensible length counts for nothing";
    // A huge frame counts for one second, fifty steps: "soon" is due, "late" still waits.
    Frame(1e30f);
    EXPECT_EQ(trace, (Trace{"soon"}));
    // With the fifty steps of the huge frame this makes 76, one more than the 75 that 1.5 s
    // nominally needs, which leaves room for float rounding.
    for (int i = 0; i < 26; ++i)
        Frame();
    EXPECT_EQ(trace, (Trace{"soon", "late"}));
}

TEST_F(DelayedCallTest, TheFloatCountdownDecidesTheStep) {
    // Repeated 32-bit subtraction of 0.02: 0.2 and 1.0 stay just above zero one step longer
    // than the decimal arithmetic suggests.
    struct Case {
        float delay;
        int updates;
    };
    // A zero delay still waits for one update. Rounding does not grow evenly with the delay: 0.5
    // takes its exact 25 steps while 0.2 takes 11 instead of 10, so dividing the delay by the step
    // would not give these counts.
    for (const Case& c : {Case{0.0f, 1}, Case{0.02f, 1}, Case{0.1f, 5}, Case{0.2f, 11},
                          Case{0.5f, 25}, Case{1.0f, 51}}) {
        bool ran = false;
        delayed.To([&ran] { ran = true; }, c.delay);
        int updates = 0;
        while (!ran && updates < 100) {
            Frame();
            ++updates;
        }
        EXPECT_EQ(updates, c.updates) << c.delay;
    }
}

TEST_F(DelayedCallTest, AFrameOfSeveralStepsAdvancesByEachInTurn) {
    // Five steps in one 0.1 s frame: 0.1 s takes five subtractions, as in five short frames,
    // and a task that one step completes is not run again by the next.
    int runs = 0;
    delayed.To([&runs] { ++runs; }, 0.1f);
    // Needs six steps, so the five of the first frame leave it pending and the single step of the
    // next one completes it.
    delayed.To(Mark("0.12"), 0.12f);
    Frame(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(trace.empty());
    Frame(0.02f);
    EXPECT_EQ(trace, (Trace{"0.12"}));
    EXPECT_EQ(runs, 1);
}

TEST_F(DelayedCallTest, AFrameShorterThanAStepStillCompletesNextFrameAndZeroDelayTasks) {
    // Shorter than a step, yet it is reduced only by whole steps. The two 1 ms frames below
    // complete no step, so it stays pending until the full frame at the end.
    delayed.To(Mark("timed"), 0.01f);
    Frame(0.001f);  // leaves what the fixture's frame left over short of a step
    delayed.ToNextFrame(Mark("next"));
    delayed.To(Mark("zero"), 0.0f);
    Frame(0.001f);
    EXPECT_EQ(trace, (Trace{"next", "zero"}));
    Frame();
    EXPECT_EQ(trace, (Trace{"next", "zero", "timed"}));
}

TEST_F(DelayedCallTest, NextFrameNeverRunsInTheFrameItWasScheduledIn) {
    class Scheduler : public platform::Component {
    public:
        DelayedCall* delayed = nullptr;
        Trace* trace = nullptr;
        bool done = false;
        void Update() override {
            if (done)
                return;
            done = true;
            // Scheduled before DelayedCall's own update of this frame (it sits later).
            delayed->ToNextFrame([t = trace] { t->push_back("next"); });
        }
    };
    // A separate engine lets the scheduling object be created ahead of the DelayedCall; in the
    // fixture's engine the DelayedCall is already there.
    platform::Engine local;
    auto& scheduler = local.CreateObject("first").AddComponent<Scheduler>();
    auto& later = local.CreateObject("second").AddComponent<DelayedCall>();
    scheduler.delayed = &later;
    scheduler.trace = &trace;
    // The scheduler updates first and DelayedCall after it in this same frame, so the new call is
    // already in place when DelayedCall updates and has to be left for the next frame.
    local.Frame(0.1f);
    EXPECT_TRUE(trace.empty());
    local.Frame(0.1f);
    EXPECT_EQ(trace, (Trace{"next"}));
}

// The tasks are scheduled out of order on purpose: the lowest remaining time goes first, giving
// -1, -0.5, 0, and the next-frame call precedes them although it was added third.
TEST_F(DelayedCallTest, DueTasksRunNextFrameOnesFirstThenTheMostOverdue) {
    delayed.To(Mark("timed 0"), 0.0f);
    delayed.To(Mark("timed -1"), -1.0f);
    delayed.ToNextFrame(Mark("next"));
    delayed.To(Mark("timed -0.5"), -0.5f);
    Frame();
    EXPECT_EQ(trace, (Trace{"next", "timed -1", "timed -0.5", "timed 0"}));
}

TEST_F(DelayedCallTest, ATaskScheduledByACallbackIsFirstAdvancedNextFrame) {
    delayed.To(
        [this] {
            trace.push_back("outer");
            // Even with no delay the inner call waits a frame, so a callback that reschedules
            // itself cannot keep one update going for ever.
            delayed.To(Mark("inner"), 0.0f);
        },
        0.0f);
    Frame();
    EXPECT_EQ(trace, (Trace{"outer"}));
    Frame();
    EXPECT_EQ(trace, (Trace{"outer", "inner"}));
}

TEST_F(DelayedCallTest, KillWithCompletionRunsAtOnceAndOnlyOnce) {
    auto task = delayed.To(Mark("cb"), 5.0f);
    task->Kill(true);
    EXPECT_EQ(trace, (Trace{"cb"}));
    task->Kill(true);
    task->Kill(false);
    // 300 steps are 6 s, past the original 5 s delay, so a killed task still held in the list
    // would show up as a second "cb".
    for (int i = 0; i < 300; ++i)
        Frame();
    EXPECT_EQ(trace, (Trace{"cb"}));
    EXPECT_EQ(delayed.PendingCount(), 0);
}

TEST_F(DelayedCallTest, KillWithoutCompletionNeverRunsEvenWhenDueInTheSameUpdate) {
    std::shared_ptr<IDelayedTask> victim;
    // The delay of -1 makes the killer more overdue than the victim, so it runs first in the
    // update in which both are due. It captures victim by reference because the handle is assigned
    // only afterwards.
    delayed.To(
        [&] {
            trace.push_back("killer");
            victim->Kill(false);
        },
        -1.0f);
    victim = delayed.To(Mark("victim"), 0.0f);
    auto plain = delayed.To(Mark("plain"), 1.0f);
    plain->Kill(false);
    Frame();
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(trace, (Trace{"killer"}));
    EXPECT_EQ(delayed.PendingCount(), 0);
}

TEST_F(DelayedCallTest, ActionsThatAreNeverAddedNeverRun) {
    // The last argument, false, leaves the action unscheduled; with its zero delay it would
    // otherwise run in the first frame.
    auto action = delayed.ToAction(Mark("orphan"), 0.0f, false);
    ASSERT_NE(action, nullptr);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(trace.empty());
}

TEST_F(DelayedCallTest, AfterDisposeNothingIsScheduledAndNothingRuns) {
    auto pending = delayed.To(Mark("pending"), 0.1f);
    delayed.Dispose();
    EXPECT_TRUE(delayed.Disposed);
    EXPECT_EQ(delayed.To(Mark("to"), 0.0f), nullptr);
    EXPECT_EQ(delayed.ToNextFrame(Mark("next")), nullptr);
    EXPECT_EQ(delayed.ToAction(Mark("action"), 0.0f, false), nullptr);
    EXPECT_EQ(delayed.ToTask(Mark("task"), 0.0f), nullptr);
    // Even asking for completion does not run a callback once the service is disposed, although
    // the handle itself can still be called.
    pending->Kill(true);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(trace.empty());
}

TEST_F(DelayedCallTest, TasksOfADestroyedServiceDoNothing) {
    auto task = delayed.To(Mark("cb"), 1.0f);
    // The component goes with its scene object, so delayed must not be used after this; the task
    // handle outlives it.
    engine.DestroyImmediate(delayed.GetSceneObject());
    task->Kill(true);
    EXPECT_TRUE(trace.empty());
}

TEST_F(DelayedCallTest, InitializeCompletesAtOnce) {
    bool completed = false;
    delayed.Initialize([&] { completed = true; }, [](const std::string&) { FAIL(); });
    EXPECT_TRUE(completed);
}

// Runs frames until p_done or a generous real-time limit; the timer thread needs real time.
template <class F>
bool FramesUntil(platform::Engine& p_engine, F p_done) {
    // A stuck timer fails the calling test after ten seconds instead of hanging it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!p_done() && std::chrono::steady_clock::now() < limit) {
        // Frames are needed as well as time, because the callback is handed to the main thread and
        // runs while the engine advances.
        p_engine.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, since the condition may have become true in the last frame before the
    // limit; false means a timeout.
    return p_done();
}

TEST_F(DelayedCallTest, ToTaskRunsOnTheMainThreadAfterRealTime) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point ranAt;
    auto task = delayed.ToTask(
        [&] {
            ranOn = std::this_thread::get_id();
            ranAt = std::chrono::steady_clock::now();
        },
        0.05f);
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->CompleteNextFrame());
    EXPECT_EQ(delayed.PendingCount(), 0) << "timer tasks are not frame-driven";
    // A default-constructed thread id stands for no thread, so it doubles as the mark that the
    // callback has not run.
    ASSERT_TRUE(FramesUntil(engine, [&] { return ranOn != std::thread::id(); }));
    EXPECT_EQ(ranOn, mainThread);
    // The start was taken before scheduling, so the measured span can only be longer than the
    // timer's own wait.
    EXPECT_GE(ranAt - start, std::chrono::milliseconds(50));
}

TEST_F(DelayedCallTest, AKilledTimerTaskNeverRunsAndItsTimerIsCancelled) {
    bool ran = false;
    auto task = delayed.ToTask([&] { ran = true; }, 0.05f);
    auto& timer = engine.Service<platform::TaskTimer>();
    EXPECT_EQ(timer.PendingCount(), 1);
    task->Kill(false);
    EXPECT_EQ(timer.PendingCount(), 0);
    // A second task with the same delay shows the time has passed.
    bool other = false;
    // Scheduled later with an equal delay, so once it has run the killed task would have been due
    // too.
    delayed.ToTask([&] { other = true; }, 0.05f);
    ASSERT_TRUE(FramesUntil(engine, [&] { return other; }));
    EXPECT_FALSE(ran);
}

TEST_F(DelayedCallTest, KillWithCompletionRunsATimerTaskAtOnce) {
    int runs = 0;
    auto task = delayed.ToTask([&] { ++runs; }, 0.02f);
    task->Kill(true);
    EXPECT_EQ(runs, 1);
    bool other = false;
    // 0.03 s lies beyond the killed task's 0.02 s, so a second run would have been counted by
    // then.
    delayed.ToTask([&] { other = true; }, 0.03f);
    ASSERT_TRUE(FramesUntil(engine, [&] { return other; }));
    EXPECT_EQ(runs, 1);
}

TEST_F(DelayedCallTest, AThrowingTimerCallbackIsLogged) {
    platform::LogCapture log;
    bool after = false;
    delayed.ToTask([] { throw std::runtime_error("boom"); }, 0.0f);
    // Due after the throwing task, it also shows that the exception neither escapes the frame nor
    // stops later tasks.
    delayed.ToTask([&] { after = true; }, 0.01f);
    ASSERT_TRUE(FramesUntil(engine, [&] { return after; }));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "boom"));
}

}  // namespace
}  // namespace game
