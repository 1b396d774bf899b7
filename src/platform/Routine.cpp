#include "platform/Routine.h"

#include <exception>
#include <string>

#include "platform/Component.h"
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
    child.engine = p_parent.promise().engine;
    _h.resume();
    if (_h.done())
        return false;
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
    p.resumeAtTime = (p.engine ? p.engine->GetTime().time : 0.0f) + seconds;
}

void Until::await_suspend(Routine::HandleType p_h) const {
    auto& p = p_h.promise();
    p.wait = RoutineWait::Until;
    p.suspendedAtFrame = p.engine ? p.engine->GetTime().frameCount : 0;
    p.until = predicate;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries) {
        if (e->handle)
            e->handle.destroy();
    }
}

RoutineId RoutineScheduler::Start(Component& p_owner, Routine p_routine) {
    auto h = p_routine.Release();
    if (!h)
        return {};
    if (!p_owner.GetSceneObject().IsActiveInHierarchy()) {
        // Nothing would stop it: deactivation is what stops routines.
        Log::Warning("Routine couldn't be started: " + p_owner.GetName() + " is inactive");
        h.destroy();
        return {};
    }
    h.promise().engine = &_engine;
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->owner = &p_owner;
    entry->ownerLife = p_owner.Life();
    entry->handle = h;
    Entry* e = entry.get();
    _entries.push_back(std::move(entry));
    e->running = true;
    h.resume();
    e->running = false;
    if (h.done() || e->stopped) {
        // Finished (or stopped itself) inside the first run.
        e->stopped = true;
        Sweep();
        return {};
    }
    return RoutineId{e->id};
}

void RoutineScheduler::Stop(RoutineId p_id) {
    for (auto& e : _entries) {
        if (e->id == p_id.value)
            e->stopped = true;
    }
    Sweep();
}

void RoutineScheduler::StopAll(const Component& p_owner) {
    for (auto& e : _entries) {
        if (e->owner == &p_owner)
            e->stopped = true;
    }
    Sweep();
}

bool RoutineScheduler::Due(Routine::HandleType p_h) const {
    const auto& p = p_h.promise();
    const Time& t = _engine.GetTime();
    switch (p.wait) {
        case RoutineWait::None:
            return true;
        case RoutineWait::NextFrame:
            return t.frameCount > p.suspendedAtFrame;
        case RoutineWait::Seconds:
            return t.frameCount > p.suspendedAtFrame && t.time >= p.resumeAtTime;
        case RoutineWait::Until:
            return t.frameCount > p.suspendedAtFrame && (!p.until || p.until());
        case RoutineWait::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::Step() {
    _stepping = true;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
        Entry* e = _entries[i].get();
        if (e->stopped || e->running)
            continue;
        if (e->ownerLife.expired()) {
            e->stopped = true;
            continue;
        }
        // Resume the innermost waiting routine; a finished child hands back to its parent.
        Routine::HandleType leaf = e->handle;
        while (leaf.promise().child)
            leaf = leaf.promise().child;
        if (!Due(leaf))
            continue;
        leaf.promise().wait = RoutineWait::None;
        e->running = true;
        leaf.resume();
        e->running = false;
        if (e->handle.done())
            e->stopped = true;
    }
    _stepping = false;
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (_stepping || _sweeping)
        return;
    _sweeping = true;
    // One pass removes every stopped entry; destroying their frames may stop more routines,
    // which the next pass picks up.
    std::vector<Routine::HandleType> doomed;
    do {
        doomed.clear();
        std::erase_if(_entries, [&](const std::unique_ptr<Entry>& p_e) {
            if (!p_e->stopped || p_e->running)
                return false;
            if (p_e->handle)
                doomed.push_back(p_e->handle);
            return true;
        });
        for (auto h : doomed)
            h.destroy();
    } while (!doomed.empty());
    _sweeping = false;
}

}  // namespace platform
