#pragma once
// The real-time task timer: waits on a worker thread and hands the continuation to the main
// thread through the main-thread queue. A wait can be cancelled through its source.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Engine.h"

namespace platform {

// Cancels the work it was given to; safe to use from any thread, and after the timer is gone.
class CancellationTokenSource {
public:
    void Cancel();
    bool IsCancellationRequested() const;
    // Runs p_onCancel on the first Cancel (at once if cancelled already).
    void OnCancel(std::function<void()> p_onCancel);

private:
    mutable std::mutex _mutex;
    bool _cancelled = false;
    std::vector<std::function<void()>> _onCancel;
};

class TaskTimer : public EngineService {
public:
    explicit TaskTimer(Engine& p_engine);
    ~TaskTimer() override;

    // After p_seconds of real time posts p_continuation to the main thread, unless p_source was
    // cancelled first; the continuation then runs at the start of the next frame. A cancelled
    // wait is dropped: its continuation never runs.
    void Delay(double p_seconds, std::shared_ptr<CancellationTokenSource> p_source,
               std::function<void()> p_continuation);

    // Waits that are neither due nor cancelled.
    int PendingCount() const;

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
};

}  // namespace platform
