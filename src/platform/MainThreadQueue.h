#pragma once
// Work posted from other threads (HTTP completions, timers) to run on the main thread at the
// start of the next frame.
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace platform {

class MainThreadQueue {
public:
    void Post(std::function<void()> p_work) {
        std::lock_guard lock(_mutex);
        _pending.push_back(std::move(p_work));
    }

    // Runs everything posted before the call; work posted meanwhile waits for the next drain.
    // Work that throws is logged and the rest still runs: nothing posted may end the frame loop.
    // A drain asked for from inside posted work is refused: the outer one owns the batch.
    void Drain() {
        if (_draining) {
            Log::Error("Main-thread queue drain refused: a drain is already running");
            return;
        }
        _draining = true;
        {
            std::lock_guard lock(_mutex);
            _running.swap(_pending);
        }
        for (auto& work : _running) {
            try {
                work();
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in main-thread work: ") + e.what());
            } catch (...) {
                Log::Error("Exception in main-thread work");
            }
        }
        _running.clear();
        _draining = false;
    }

    bool Empty() const {
        std::lock_guard lock(_mutex);
        return _pending.empty();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    std::vector<std::function<void()>> _running;
    bool _draining = false;  // main thread only
};

}  // namespace platform
