#pragma once
// Runs a callback once, after a delay counted in the engine's fixed steps, on the next frame, or
// after real time on the task timer.
//
// Fixed steps follow the frames' real (unscaled) time, as a physics step does: a frame runs as
// many steps as the time since the last one holds, so a 1 s delay takes about a second at 30,
// 60 or 144 frames a second. Each step advances every task by exactly the fixed step, so the
// countdown's float arithmetic does not depend on the frame rate either. A frame too short for
// a step still gets one update of no length, in which next-frame and zero-delay tasks complete.
//
// This is where a windowed run may part from a headless one: windowed frames last their
// measured time (capped at 0.1 s), so the frame in which a step falls varies from run to run;
// headless frames, and windowed ones with --fixed-step, last 1/60 s and replay exactly.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/AppExtension.h"
#include "app/DelayedTask.h"

namespace game {

class DelayedCall : public AppExtension {
public:
    // Schedules p_delayedDelegate p_delaySeconds from now; null (and nothing scheduled) once
    // disposed.
    std::shared_ptr<IDelayedTask> To(DelayedDelegate p_delayedDelegate, float p_delaySeconds);
    // Schedules p_delayedDelegate for the first update in a later frame.
    std::shared_ptr<IDelayedTask> ToNextFrame(DelayedDelegate p_delayedDelegate);
    // Creates a task without scheduling it; one that is never added never runs.
    std::shared_ptr<IDelayedTask> ToAction(DelayedDelegate p_delayedDelegate, float p_delaySeconds,
                                           bool p_completeNextFrame);
    // Runs p_delayedDelegate on the main thread after p_delaySeconds of real time.
    std::shared_ptr<IDelayedTask> ToTask(DelayedDelegate p_delayedDelegate, float p_delaySeconds);

    // Kills every pending frame-driven task without completion; afterwards nothing is
    // scheduled and no callback runs.
    void Dispose();
    bool Disposed = false;

    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;
    void Update() override;

    // Called by tasks: list a due task for completion, or a finished one for removal.
    void RequestComplete(const IDelayedTask& p_task);
    void RequestRemove(const IDelayedTask& p_task);

    int PendingCount() const { return static_cast<int>(_delayedTasks.size()); }

private:
    using TaskList = std::vector<std::shared_ptr<IDelayedTask>>;
    static bool Contains(const TaskList& p_list, const IDelayedTask& p_task);
    std::shared_ptr<IDelayedTask> Schedule(std::shared_ptr<IDelayedTask> p_task);
    // One update: advances p_pending by p_deltaTime, then completes the due tasks and drops the
    // finished ones. False once a callback has destroyed or disposed this service.
    bool Step(const TaskList& p_pending, float p_deltaTime, std::int32_t p_frame);

    double _unsteppedSeconds = 0.0;  // real time since the last fixed step

    TaskList _delayedTasks;  // pending frame-driven tasks, in scheduling order
    TaskList _tasksToRemove;
    TaskList _tasksToComplete;
};

}  // namespace game
