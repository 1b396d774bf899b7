/*
 * Checks how SequenceRunner works through a list of steps, each of which reports back through a
 * done or a failed callback. The asynchronous form starts steps in successive frames, the
 * synchronous form runs them inside Run. Steps and runner events write to one trace, so a single
 * comparison covers the order of both, and steps add the frame number. Listeners must be attached
 * before Run, since a synchronous run has reported everything by the time it returns.
 */
#include "app/SequenceRunner.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {
namespace {

// The singleton the asynchronous runner starts its routine on.
class RunnerHost : public SingletonComponent<RunnerHost> {};

using Trace = std::vector<std::string>;

class SequenceRunnerTest : public ::testing::Test {
protected:
    // The asynchronous runner needs this host to exist before Run; the fixture creates it for
    // every test.
    SequenceRunnerTest() { engine.CreateObject("host").AddComponent<RunnerHost>(); }

    // A step that records its start and reports at once.
    SequenceStep Completes(std::string p_label) {
        return
            [this, p_label](std::function<void()> p_done, std::function<void(const std::string&)>) {
                trace.push_back(p_label + "@" + std::to_string(engine.GetTime().frameCount));
                p_done();
            };
    }
    SequenceStep Fails(std::string p_label) {
        return
            [this, p_label](std::function<void()>, std::function<void(const std::string&)> p_fail) {
                trace.push_back(p_label + "@" + std::to_string(engine.GetTime().frameCount));
                p_fail("bad " + p_label);
            };
    }
    // Keeps the subscriptions alive for the whole test; as locals in Listen they would end when it
    // returns.
    std::vector<platform::ScopedConnection> connections;

    void Listen(SequenceRunner<RunnerHost>& p_runner) {
        connections.push_back(p_runner.OnProgress.Connect(
            [this](float p) { trace.push_back("progress " + std::to_string(p)); }));
        connections.push_back(p_runner.OnComplete.Connect([this] { trace.push_back("complete"); }));
        connections.push_back(p_runner.OnFailed.Connect(
            [this](const std::string& e) { trace.push_back("failed " + e); }));
    }
    // Formats like the progress listener, so values are compared as text with six decimals: a
    // third becomes "progress 0.333333".
    static std::string P(float p_value) { return "progress " + std::to_string(p_value); }

    platform::LogCapture log;
    platform::Engine engine;
    Trace trace;
};

TEST_F(SequenceRunnerTest, AsyncStepsStartInConsecutiveFramesAfterRun) {
    std::vector<SequenceStep> steps{Completes("a"), Completes("b"), Completes("c"), Completes("d")};
    auto runner = SequenceRunner<RunnerHost>::RunSequenceAsync(steps, false, false);
    Listen(*runner);
    engine.RunFrames(1);  // frame 1
    // Run is called in frame 1 but starts nothing itself; the first step follows in frame 2 and
    // the others one frame apart.
    runner->Run();
    EXPECT_TRUE(trace.empty());
    engine.RunFrames(5);
    EXPECT_EQ(trace, (Trace{"a@2", P(0.25f), "b@3", P(0.5f), "c@4", P(0.75f), "d@5", P(1.0f),
                            "complete"}));
    EXPECT_TRUE(steps.empty()) << "the runner consumes the caller's list";
}

TEST_F(SequenceRunnerTest, SyncStepsRunBackToBackInsideRun) {
    std::vector<SequenceStep> steps{Completes("a"), Completes("b"), Completes("c"), Completes("d")};
    auto runner = SequenceRunner<RunnerHost>::LoadSequence(steps, false, false);
    Listen(*runner);
    runner->Run();
    // No frame has been advanced, so all four steps carry frame 0.
    EXPECT_EQ(trace, (Trace{"a@0", P(0.25f), "b@0", P(0.5f), "c@0", P(0.75f), "d@0", P(1.0f),
                            "complete"}));
    EXPECT_TRUE(steps.empty());
}

TEST_F(SequenceRunnerTest, AnEmptyListCompletesAtOnceEveryTimeItIsRun) {
    std::vector<SequenceStep> steps;
    auto runner = SequenceRunner<RunnerHost>::RunSequenceAsync(steps, false, false);
    Listen(*runner);
    // With nothing to wait for, even the asynchronous runner reports full progress without a
    // frame, and a second Run repeats this instead of warning.
    runner->Run();
    runner->Run();
    EXPECT_EQ(trace, (Trace{P(1.0f), "complete", P(1.0f), "complete"}));
    EXPECT_FALSE(log.Contains("Sequence already loading."));
}

TEST_F(SequenceRunnerTest, AFailureStopsTheRunUnlessToldToContinue) {
    struct Case {
        bool continueFailed;
        Trace expected;
    };
    // Stopping leaves "c" in the list and sends no completion. When told to continue, the failed
    // step still counts as done, so progress moves on to two thirds and the run ends as complete.
    const std::vector<Case> cases{
        {false, {"a@0", P(1.0f / 3), "b@0", "failed bad b"}},
        {true,
         {"a@0", P(1.0f / 3), "b@0", "failed bad b", P(2.0f / 3), "c@0", P(1.0f), "complete"}},
    };
    for (const auto& c : cases) {
        trace.clear();
        std::vector<SequenceStep> steps{Completes("a"), Fails("b"), Completes("c")};
        auto runner = SequenceRunner<RunnerHost>::LoadSequence(steps, false, c.continueFailed);
        Listen(*runner);
        runner->Run();
        EXPECT_EQ(trace, c.expected) << "continueFailed " << c.continueFailed;
        EXPECT_EQ(steps.size(), c.continueFailed ? 0u : 1u) << "the third step stays unrun";
    }
}

TEST_F(SequenceRunnerTest, RunningTwiceOnlyWarns) {
    std::vector<SequenceStep> steps{Completes("a")};
    auto runner = SequenceRunner<RunnerHost>::LoadSequence(steps, false, false);
    runner->Run();
    // The list is empty by now, yet the runner does not treat this as an empty sequence: having
    // started once, it warns and sends nothing.
    runner->Run();
    EXPECT_EQ(trace, (Trace{"a@0"}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Sequence already loading."));
}

TEST_F(SequenceRunnerTest, AnEmptyStepHaltsTheRunWithoutEvents) {
    std::vector<SequenceStep> steps{Completes("a"), SequenceStep{}, Completes("c")};
    auto runner = SequenceRunner<RunnerHost>::LoadSequence(steps, false, false);
    Listen(*runner);
    runner->Run();
    // Neither a failure nor a completion follows, so a listener waiting for one of them gets no
    // signal; only the log tells of the halt.
    EXPECT_EQ(trace, (Trace{"a@0", P(1.0f / 3)}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Sequence error."));
}

TEST_F(SequenceRunnerTest, AutoStartRunsInsideConstruction) {
    std::vector<SequenceStep> steps{Completes("a"), Completes("b")};
    SequenceRunner<RunnerHost> runner(steps, true, false, false);
    EXPECT_EQ(trace, (Trace{"a@0", "b@0"})) << "reported before anyone could subscribe";
    // Still true although both steps have reported, so it does not mean that work is left.
    EXPECT_TRUE(runner.IsRunning());
}

TEST_F(SequenceRunnerTest, AStepReportingTwiceConsumesOnlyItself) {
    std::function<void()> again;
    std::vector<SequenceStep> steps{
        [&](std::function<void()> p_done, std::function<void(const std::string&)>) {
            again = p_done;
            p_done();
        },
        Completes("b"), Completes("c")};
    auto runner = SequenceRunner<RunnerHost>::RunSequenceAsync(steps, false, false);
    Listen(*runner);
    runner->Run();
    engine.RunFrames(1);
    // The first step reports again between frames, before "b" has started. Were it counted,
    // progress would move on here and "b" would be skipped.
    again();
    engine.RunFrames(3);
    EXPECT_EQ(trace, (Trace{P(1.0f / 3), "b@2", P(2.0f / 3), "c@3", P(1.0f), "complete"}));
}

TEST_F(SequenceRunnerTest, ALateReportAfterTheRunnerIsGoneDoesNothing) {
    std::function<void()> late;
    std::vector<SequenceStep> steps{
        [&](std::function<void()> p_done, std::function<void(const std::string&)>) {
            // Keeps the callback without calling it, so the step is started but unfinished when
            // the runner goes out of scope. The run has to start by itself in the block below, or
            // late would be empty.
            late = p_done;
        }};
    { auto runner = SequenceRunner<RunnerHost>::LoadSequence(steps, true, false); }
    late();
    // A started step leaves the list only when it reports, and a report after the runner's end no
    // longer removes it.
    EXPECT_EQ(steps.size(), 1u);
}

}  // namespace
}  // namespace game
