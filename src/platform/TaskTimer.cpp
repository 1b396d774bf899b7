/*
 * Runs continuations on the main thread after a real-time delay, unless their cancellation source
 * fires first. Delay adds a wait to a list shared with one worker thread, which sleeps until the
 * earliest due time, takes that wait out and posts it to the main-thread queue. Cancelling a
 * source runs a hook that erases the wait by id. One mutex guards the list, the id counter and the
 * stop flag; each source has its own.
 */
#include "platform/TaskTimer.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace platform {

void CancellationTokenSource::Cancel() {
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(_mutex);
        if (_cancelled)
            return;
        _cancelled = true;
        hooks.swap(_onCancel);
    }
    // Hooks run with the lock released, since one may call back into this source and the mutex is
    // not recursive.
    for (auto& hook : hooks)
        hook();
}

bool CancellationTokenSource::IsCancellationRequested() const {
    std::lock_guard lock(_mutex);
    return _cancelled;
}

void CancellationTokenSource::OnCancel(std::function<void()> p_onCancel) {
    {
        std::lock_guard lock(_mutex);
        if (!_cancelled) {
            _onCancel.push_back(std::move(p_onCancel));
            return;
        }
    }
    // Cancel has already taken the hook list, so a hook stored now would never run; it runs here
    // on the caller's thread instead.
    p_onCancel();
}

struct TaskTimer::Shared {
    struct Wait {
        std::uint64_t id;
        std::chrono::steady_clock::time_point due;
        std::shared_ptr<CancellationTokenSource> source;
        std::function<void()> continuation;
    };
    explicit Shared(MainThreadQueue& p_queue) : queue(p_queue) {}

    MainThreadQueue& queue;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<Wait> waits;
    std::uint64_t nextId = 1;
    bool stopping = false;
    std::thread worker;

    void Cancel(std::uint64_t p_id) {
        {
            std::lock_guard lock(mutex);
            std::erase_if(waits, [p_id](const Wait& w) { return w.id == p_id; });
        }
        wake.notify_all();
    }

    void Loop() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (waits.empty()) {
                wake.wait(lock);
                continue;
            }
            auto next = std::min_element(waits.begin(), waits.end(), [](auto& a, auto& b) {
                return a.due < b.due || (a.due == b.due && a.id < b.id);
            });
            // Each wake-up restarts the loop: while the mutex was released a sooner wait may have
            // been added or this one erased, so next can no longer be used.
            if (std::chrono::steady_clock::now() < next->due) {
                wake.wait_until(lock, next->due);
                continue;
            }
            Wait due = std::move(*next);
            waits.erase(next);
            // The source is checked again on the main thread: a kill may come in between.
            auto source = due.source;
            auto continuation = std::move(due.continuation);
            queue.Post([source, continuation] {
                if (!source || !source->IsCancellationRequested())
                    continuation();
            });
        }
    }
};

TaskTimer::TaskTimer(Engine& p_engine)
    : _shared(std::make_shared<Shared>(p_engine.GetMainThreadQueue())) {}

TaskTimer::~TaskTimer() {
    {
        std::lock_guard lock(_shared->mutex);
        // Set under the mutex, so the worker cannot read the old flag, miss the notification and
        // then sleep for good.
        _shared->stopping = true;
        _shared->waits.clear();
    }
    _shared->wake.notify_all();
    if (_shared->worker.joinable())
        _shared->worker.join();
}

void TaskTimer::Delay(double p_seconds, std::shared_ptr<CancellationTokenSource> p_source,
                      std::function<void()> p_continuation) {
    if (p_source && p_source->IsCancellationRequested())
        return;
    const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, p_seconds)));
    std::uint64_t id = 0;
    {
        std::lock_guard lock(_shared->mutex);
        id = _shared->nextId++;
        _shared->waits.push_back(
            {id, std::chrono::steady_clock::now() + delay, p_source, std::move(p_continuation)});
        // The first wait starts the worker. A raw pointer is enough because the destructor joins
        // the thread before it releases _shared.
        if (!_shared->worker.joinable())
            _shared->worker = std::thread([shared = _shared.get()] { shared->Loop(); });
    }
    _shared->wake.notify_all();
    if (p_source) {
        std::weak_ptr<Shared> weak = _shared;
        // Registered after the mutex is released: if the source was cancelled meanwhile, the hook
        // runs at once and locks that same mutex. The weak pointer lets a source outlive the
        // timer.
        p_source->OnCancel([weak, id] {
            if (auto shared = weak.lock())
                shared->Cancel(id);
        });
    }
}

int TaskTimer::PendingCount() const {
    std::lock_guard lock(_shared->mutex);
    return static_cast<int>(_shared->waits.size());
}

}  // namespace platform
