#pragma once
// Runs a callback once, after a delay counted in the engine's fixed steps (one step per frame,
// whatever the frame rate), on the next frame, or after real time on the task timer.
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

    TaskList _delayedTasks;  // pending frame-driven tasks, in scheduling order
    TaskList _tasksToRemove;
    TaskList _tasksToComplete;
};

}  // namespace game
