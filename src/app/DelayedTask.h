#pragma once
// Tasks of the delayed-call service: frame-driven actions counted in fixed steps, and
// timer-driven tasks that wait real time on the task timer. Every task fires at most once.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Handle.h"

namespace platform {
class CancellationTokenSource;
}

namespace game {

class DelayedCall;

using DelayedDelegate = std::function<void()>;

// A scheduled call, as handed to callers.
class IDelayedTask {
public:
    virtual ~IDelayedTask() = default;
    // Stops the task; with p_complete its callback runs at once (if it has not run yet).
    virtual void Kill(bool p_complete) = 0;
    // Advances the task by one step of the service.
    virtual void Update(float p_deltaTime, std::int32_t p_frame) = 0;
    // Runs the callback once and asks the service to drop the task.
    virtual void OnComplete() = 0;
    // < 0 when this task should complete before p_delayedTask, 0 when either may go first.
    virtual int CompareByEndTime(const IDelayedTask& p_delayedTask) const = 0;
    virtual bool CompleteNextFrame() const = 0;
};

class DelayedTask : public IDelayedTask {
public:
    DelayedTask(DelayedDelegate p_delayedDelegate, platform::Handle<DelayedCall> p_delayedCall);

    void Kill(bool p_complete) override;
    void Update(float, std::int32_t) override {}
    void OnComplete() override;
    int CompareByEndTime(const IDelayedTask&) const override { return 0; }

    bool IsKilled() const { return _killed; }
    bool IsCompleted() const { return _completed; }

protected:
    // Hook run when the task is killed.
    virtual void _kill() = 0;
    // The owning service is disposed, or gone.
    bool OwnerDisposed() const;

    DelayedDelegate _delayedDelegate;  // cleared once run
    bool _killed = false;
    bool _completed = false;
    platform::Handle<DelayedCall> _delayedCall;
};

// Frame-driven: due when DurationToComplete reaches zero or less (timed), or in a later frame
// than the one it was created in (next-frame).
class DelayedAction : public DelayedTask {
public:
    DelayedAction(DelayedDelegate p_delayedDelegate, platform::Handle<DelayedCall> p_delayedCall,
                  float p_delaySeconds, bool p_completeNextFrame, std::int32_t p_createdAtFrame);

    void Update(float p_deltaTime, std::int32_t p_frame) override;
    int CompareByEndTime(const IDelayedTask& p_delayedTask) const override;
    bool CompleteNextFrame() const override { return _completeNextFrame; }

    float DurationToComplete;

protected:
    void _kill() override {}

private:
    bool _completeNextFrame;
    std::int32_t _createdAtFrame;
};

// Timer-driven: completed by the task timer's continuation on the main thread.
class AsyncDelayedTask : public DelayedTask {
public:
    AsyncDelayedTask(DelayedDelegate p_delayedDelegate, platform::Handle<DelayedCall> p_delayedCall,
                     std::shared_ptr<platform::CancellationTokenSource> p_cancellationTokenSource);

    bool CompleteNextFrame() const override { return false; }

protected:
    void _kill() override;

private:
    std::shared_ptr<platform::CancellationTokenSource>
        _cancellationTokenSource;  // null once killed
};

}  // namespace game
