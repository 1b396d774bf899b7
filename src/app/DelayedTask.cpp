/*
 * Carries a delayed callback from creation to its single run or its kill. A frame-driven task
 * counts down in Update and, once due, asks the service to complete it; the service then calls
 * OnComplete, which runs the callback and asks to be dropped. A timer-driven task gets OnComplete
 * from its timer instead. Both reach the service through a handle, checked before use because the
 * service may be gone.
 */
#include "app/DelayedTask.h"

#include "app/DelayedCall.h"
#include "platform/TaskTimer.h"

namespace game {

DelayedTask::DelayedTask(DelayedDelegate p_delayedDelegate,
                         platform::Handle<DelayedCall> p_delayedCall)
    : _delayedDelegate(std::move(p_delayedDelegate)), _delayedCall(std::move(p_delayedCall)) {}

bool DelayedTask::OwnerDisposed() const {
    // A task whose service was destroyed behaves as if it were disposed: nothing runs.
    const DelayedCall* owner = _delayedCall.Get();
    return !owner || owner->Disposed;
}

void DelayedTask::Kill(bool p_complete) {
    if (OwnerDisposed() || _killed || _completed)
        return;
    _killed = true;
    _kill();
    // OnComplete does not test _killed, which is what lets a completing kill still run the
    // callback.
    if (p_complete) {
        OnComplete();
    } else {
        // Even when it became due earlier in this update, it must not run now.
        _delayedDelegate = nullptr;
        _delayedCall->RequestRemove(*this);
    }
}

void DelayedTask::OnComplete() {
    // Timer tasks are not in the service's list, so disposing it does not kill them; this test
    // stops their callback afterwards.
    if (OwnerDisposed())
        return;
    if (_delayedDelegate && !_completed) {
        // Moved out and marked completed before the call, so a callback that kills or completes
        // its own task does not run twice.
        DelayedDelegate callback = std::move(_delayedDelegate);
        _delayedDelegate = nullptr;
        _completed = true;
        callback();
    }
    // The callback may have destroyed the service.
    if (DelayedCall* owner = _delayedCall.Get())
        owner->RequestRemove(*this);
}

DelayedAction::DelayedAction(DelayedDelegate p_delayedDelegate,
                             platform::Handle<DelayedCall> p_delayedCall, float p_delaySeconds,
                             bool p_completeNextFrame, std::int32_t p_createdAtFrame)
    : DelayedTask(std::move(p_delayedDelegate), std::move(p_delayedCall)),
      DurationToComplete(p_delaySeconds),
      _completeNextFrame(p_completeNextFrame),
      _createdAtFrame(p_createdAtFrame) {}

void DelayedAction::Update(float p_deltaTime, std::int32_t p_frame) {
    if (OwnerDisposed() || _killed || _completed)
        return;
    bool due = false;
    if (_completeNextFrame) {
        // A task created in frame 10 is due from frame 11, however many updates frame 10 still
        // brings.
        due = _createdAtFrame < p_frame;
    } else {
        // With steps of 0.02, a delay of 0.05 leaves 0.03, 0.01, then -0.01 and is due on the
        // third. The negative rest is kept for ordering.
        DurationToComplete -= p_deltaTime;
        due = DurationToComplete <= 0.0f;
    }
    if (due)
        _delayedCall->RequestComplete(*this);
}

int DelayedAction::CompareByEndTime(const IDelayedTask& p_delayedTask) const {
    const auto* other = dynamic_cast<const DelayedAction*>(&p_delayedTask);
    if (!other)
        return 0;
    if (_completeNextFrame != other->_completeNextFrame)
        return _completeNextFrame ? -1 : 1;
    if (_completeNextFrame)
        return 0;
    // Among tasks due in the same step the most overdue goes first: -0.015 before -0.005.
    if (DurationToComplete < other->DurationToComplete)
        return -1;
    return DurationToComplete > other->DurationToComplete ? 1 : 0;
}

AsyncDelayedTask::AsyncDelayedTask(
    DelayedDelegate p_delayedDelegate, platform::Handle<DelayedCall> p_delayedCall,
    std::shared_ptr<platform::CancellationTokenSource> p_cancellationTokenSource)
    : DelayedTask(std::move(p_delayedDelegate), std::move(p_delayedCall)),
      _cancellationTokenSource(std::move(p_cancellationTokenSource)) {}

void AsyncDelayedTask::_kill() {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource.reset();
    }
}

}  // namespace game
