#include "app/DelayedCall.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TaskTimer.h"

namespace game {
namespace {

constexpr float kMaxSecondsPerFrame = 1.0f;

}  // namespace

bool DelayedCall::Contains(const TaskList& p_list, const IDelayedTask& p_task) {
    return std::any_of(p_list.begin(), p_list.end(),
                       [&](const auto& t) { return t.get() == &p_task; });
}

std::shared_ptr<IDelayedTask> DelayedCall::ToAction(DelayedDelegate p_delayedDelegate,
                                                    float p_delaySeconds,
                                                    bool p_completeNextFrame) {
    if (Disposed)
        return nullptr;
    return std::make_shared<DelayedAction>(std::move(p_delayedDelegate),
                                           platform::Handle<DelayedCall>(this), p_delaySeconds,
                                           p_completeNextFrame, GetEngine().GetTime().frameCount);
}

std::shared_ptr<IDelayedTask> DelayedCall::Schedule(std::shared_ptr<IDelayedTask> p_task) {
    if (p_task)
        _delayedTasks.push_back(p_task);
    return p_task;
}

std::shared_ptr<IDelayedTask> DelayedCall::To(DelayedDelegate p_delayedDelegate,
                                              float p_delaySeconds) {
    return Schedule(ToAction(std::move(p_delayedDelegate), p_delaySeconds, false));
}

std::shared_ptr<IDelayedTask> DelayedCall::ToNextFrame(DelayedDelegate p_delayedDelegate) {
    return Schedule(ToAction(std::move(p_delayedDelegate), 0.0f, true));
}

std::shared_ptr<IDelayedTask> DelayedCall::ToTask(DelayedDelegate p_delayedDelegate,
                                                  float p_delaySeconds) {
    if (Disposed)
        return nullptr;
    auto source = std::make_shared<platform::CancellationTokenSource>();
    auto task = std::make_shared<AsyncDelayedTask>(std::move(p_delayedDelegate),
                                                   platform::Handle<DelayedCall>(this), source);
    // The wait holds the task, as callers need not keep it; a kill cancels the source and the
    // continuation, which runs on the main thread, never comes.
    GetEngine().Service<platform::TaskTimer>().Delay(p_delaySeconds, source, [task] {
        try {
            task->OnComplete();
        } catch (const std::exception& e) {
            platform::Log::Error(std::string("Exception: ") + e.what());
        }
    });
    return task;
}

void DelayedCall::Dispose() {
    if (Disposed)
        return;
    const TaskList pending = _delayedTasks;
    for (const auto& task : pending)
        task->Kill(false);
    _delayedTasks.clear();
    _tasksToRemove.clear();
    _tasksToComplete.clear();
    Disposed = true;
}

void DelayedCall::Initialize(std::function<void()> p_onComplete,
                             std::function<void(const std::string&)>) {
    p_onComplete();
}

void DelayedCall::RequestComplete(const IDelayedTask& p_task) {
    if (Disposed || !Contains(_delayedTasks, p_task) || Contains(_tasksToComplete, p_task))
        return;
    for (const auto& t : _delayedTasks) {
        if (t.get() == &p_task) {
            _tasksToComplete.push_back(t);
            return;
        }
    }
}

void DelayedCall::RequestRemove(const IDelayedTask& p_task) {
    if (Disposed || !Contains(_delayedTasks, p_task) || Contains(_tasksToRemove, p_task))
        return;
    for (const auto& t : _delayedTasks) {
        if (t.get() == &p_task) {
            _tasksToRemove.push_back(t);
            return;
        }
    }
}

void DelayedCall::Update() {
    if (Disposed)
        return;
    const platform::Time& time = GetEngine().GetTime();
    const float step = time.fixedDeltaTime;
    int steps = 0;
    if (step > 0.0f) {
        // Unscaled, as the fixed step always was: pausing the game by its time scale does not
        // hold up the screens' follow-ups. A frame of no sensible length counts for nothing and
        // a long one for a second at most, so that neither can stall the loop below. The slack
        // absorbs float rounding of frame lengths that add up to a whole number of steps.
        const float frameSeconds = time.unscaledDeltaTime;
        if (std::isfinite(frameSeconds) && frameSeconds > 0.0f)
            _unsteppedSeconds += std::min(frameSeconds, kMaxSecondsPerFrame);
        while (_unsteppedSeconds + 1e-6 >= step) {
            _unsteppedSeconds -= step;
            ++steps;
        }
    }
    // Tasks scheduled from here on, by the callbacks below, are first advanced next frame.
    const TaskList pending = _delayedTasks;
    if (steps == 0) {
        Step(pending, 0.0f, time.frameCount);
        return;
    }
    for (int i = 0; i < steps; ++i) {
        if (!Step(pending, step, time.frameCount))
            return;
    }
}

bool DelayedCall::Step(const TaskList& p_pending, float p_deltaTime, std::int32_t p_frame) {
    // Reads null once a callback has destroyed this service.
    platform::Handle<DelayedCall> self(this);
    for (const auto& task : p_pending) {
        if (!self)
            return false;
        // A task completed or removed in an earlier step of this frame is no longer listed,
        // and its own Update does nothing.
        task->Update(p_deltaTime, p_frame);
    }
    if (!_tasksToComplete.empty()) {
        TaskList completing = std::move(_tasksToComplete);
        _tasksToComplete.clear();
        if (completing.size() >= 2) {
            std::sort(completing.begin(), completing.end(),
                      [](const auto& a, const auto& b) { return a->CompareByEndTime(*b) < 0; });
        }
        for (const auto& task : completing) {
            if (!self)
                return false;
            task->OnComplete();
        }
    }
    if (!self)
        return false;
    if (!_tasksToRemove.empty()) {
        for (const auto& task : _tasksToRemove) {
            std::erase_if(_delayedTasks, [&](const auto& t) { return t == task; });
        }
        _tasksToRemove.clear();
    }
    return !Disposed;
}

}  // namespace game
