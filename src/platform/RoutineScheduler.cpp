#include "platform/RoutineScheduler.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace platform {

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
    if (!p_owner.GetSceneObject().IsActiveInHierarchy() || p_owner._destroyed) {
        // Nothing would stop it: deactivation and destruction are what stop routines.
        Log::Warning("Routine couldn't be started: " + p_owner.GetName() + " is inactive");
        h.destroy();
        return {};
    }
    h.promise().engine = &_engine;
    auto owned = std::make_unique<RoutineEntry>();
    RoutineEntry& e = *owned;
    e.id = _nextId++;
    e.owner = &p_owner;
    e.handle = h;
    _entries.push_back(std::move(owned));
    p_owner._routines.push_back(&e);
    ++_stepping;  // the entry must outlive its first run
    Resume(e, h);
    --_stepping;
    const RoutineId id{e.id};
    const bool finished = e.stopped;
    if (!_stepping && _stoppedCount > 64 && _stoppedCount * 2 > _entries.size())
        Compact();
    return finished ? RoutineId{} : id;
}

void RoutineScheduler::Stop(Component& p_owner, RoutineId p_id) {
    for (RoutineEntry* e : p_owner._routines) {
        if (e->id == p_id.value) {
            Finish(*e);
            return;
        }
    }
}

void RoutineScheduler::StopAll(Component& p_owner) {
    // Destroying a frame may start or stop routines of this component; take the list first.
    while (!p_owner._routines.empty()) {
        auto list = std::move(p_owner._routines);
        p_owner._routines.clear();
        for (RoutineEntry* e : list)
            Finish(*e);
    }
}

bool RoutineScheduler::RunningUnder(const SceneObject& p_root) const {
    for (const RoutineEntry* e : _runningStack) {
        for (const SceneObject* o = &e->owner->GetSceneObject(); o; o = o->GetParent()) {
            if (o == &p_root)
                return true;
        }
    }
    return false;
}

bool RoutineScheduler::RunningUnder(const Component& p_component) const {
    for (const RoutineEntry* e : _runningStack) {
        if (e->owner == &p_component)
            return true;
    }
    return false;
}

void RoutineScheduler::Finish(RoutineEntry& p_entry) {
    if (p_entry.stopped)
        return;
    p_entry.stopped = true;
    ++_stoppedCount;
    {
        auto& list = p_entry.owner->_routines;
        if (auto it = std::find(list.begin(), list.end(), &p_entry); it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    }
    if (p_entry.running)
        return;  // destroyed by Resume once it suspends
    // Now, not later: the frame's locals may still refer to the component.
    if (auto h = std::exchange(p_entry.handle, {}))
        h.destroy();
}

void RoutineScheduler::Resume(RoutineEntry& p_entry, Routine::HandleType p_leaf) {
    p_entry.running = true;
    _runningStack.push_back(&p_entry);
    p_leaf.resume();
    _runningStack.pop_back();
    p_entry.running = false;
    if (!p_entry.stopped && p_entry.handle.done())
        Finish(p_entry);
    else if (p_entry.stopped && p_entry.handle) {
        // Stopped while it ran (it may have destroyed its own component): finish it now.
        if (auto h = std::exchange(p_entry.handle, {}))
            h.destroy();
    }
    // Objects whose routine was running when they were destroyed are freed once it is not.
    if (_runningStack.empty())
        _engine.FreeDeferredObjects();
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
    ++_stepping;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *_entries[i];
        if (e.stopped || e.running || !e.handle)
            continue;
        // Resume the innermost waiting routine; a finished child hands back to its parent.
        Routine::HandleType leaf = e.handle;
        while (leaf.promise().child)
            leaf = leaf.promise().child;
        if (!Due(leaf))
            continue;
        leaf.promise().wait = RoutineWait::None;
        Resume(e, leaf);
    }
    --_stepping;
    if (!_stepping && _stoppedCount > 0)
        Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](const std::unique_ptr<RoutineEntry>& p_e) {
        return p_e->stopped && !p_e->running && !p_e->handle;
    });
    _stoppedCount = 0;
    for (auto& e : _entries) {
        if (e->stopped)
            ++_stoppedCount;
    }
}

}  // namespace platform
