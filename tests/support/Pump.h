#pragma once
// Runs frames of a headless engine while work finishes on other threads (HTTP transfers).
#include <chrono>
#include <functional>
#include <thread>

#include "platform/Engine.h"

namespace testing_support {

// Frames of 1/60 s, a millisecond of real time apart, until p_done holds (true) or p_timeout
// of real time has passed (false).
inline bool PumpUntil(platform::Engine& p_engine, const std::function<bool()>& p_done,
                      std::chrono::milliseconds p_timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + p_timeout;
    while (!p_done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        p_engine.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testing_support
