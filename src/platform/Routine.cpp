/*
 * Records in a coroutine's promise what it waits for, so that RoutineScheduler::Due can test it
 * each frame, and runs a co_awaited child inside its parent's suspension.
 */
#include "platform/Routine.h"

#include <exception>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; it never takes the frame loop down with it.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown exception");
    }
}

bool Routine::await_suspend(HandleType p_parent) {
    auto& child = _h.promise();
    // Set before the child runs: its first wait reads the frame count through this.
    child.engine = p_parent.promise().engine;
    _h.resume();
    if (_h.done())
        return false;
    // Linked only once the child has suspended. If it finished inside resume(), FinalAwaiter found
    // no parent, and returning false lets the parent go on in the same frame.
    child.parent = p_parent;
    p_parent.promise().child = _h;
    p_parent.promise().wait = RoutineWait::Child;
    return true;
}

void NextFrame::await_suspend(Routine::HandleType p_h) const noexcept {
    auto& p = p_h.promise();
    p.wait = RoutineWait::NextFrame;
    p.suspendedAtFrame = p.engine ? p.engine->GetTime().frameCount : 0;
}

void Seconds::await_suspend(Routine::HandleType p_h) const noexcept {
    auto& p = p_h.promise();
    p.wait = RoutineWait::Seconds;
    p.suspendedAtFrame = p.engine ? p.engine->GetTime().frameCount : 0;
    // At time 10 with seconds 1.5, the wait ends in the first later frame whose time is 11.5 or
    // more.
    p.resumeAtTime = (p.engine ? p.engine->GetTime().time : 0.0f) + seconds;
}

void Until::await_suspend(Routine::HandleType p_h) const {
    auto& p = p_h.promise();
    p.wait = RoutineWait::Until;
    p.suspendedAtFrame = p.engine ? p.engine->GetTime().frameCount : 0;
    p.until = predicate;
}

}  // namespace platform
