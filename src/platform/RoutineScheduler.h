#pragma once
// Keeps the running routines and resumes them once per frame. Each component knows its own
// routines, so stopping them costs what that component owns, and a stopped routine's frame is
// destroyed at once (before its component can be freed) unless it is the one running.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Routine.h"

namespace platform {

class Component;
class Engine;
class SceneObject;

// One started routine; owned by the scheduler, listed by its component.
struct RoutineEntry {
    std::uint64_t id = 0;
    Component* owner = nullptr;  // dereferenced only while alive: a running one's is kept
    Routine::HandleType handle;
    bool running = false;  // inside resume(): its frame cannot be destroyed now
    bool stopped = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& p_engine) : _engine(p_engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component& p_owner, Routine p_routine);
    void Stop(Component& p_owner, RoutineId p_id);
    void StopAll(Component& p_owner);
    // Resumes every routine whose wait is over; routines started meanwhile wait a frame.
    void Step();
    // Routines not stopped.
    int Count() const { return static_cast<int>(_entries.size() - _stoppedCount); }
    // Some routine is inside its resume() right now (started or stepped).
    bool IsRunning() const { return !_runningStack.empty(); }
    // Whether a routine of a component under p_root (or p_root itself) is the one running.
    bool RunningUnder(const SceneObject& p_root) const;
    bool RunningUnder(const Component& p_component) const;

private:
    bool Due(Routine::HandleType p_h) const;
    void Resume(RoutineEntry& p_entry, Routine::HandleType p_leaf);
    void Finish(RoutineEntry& p_entry);
    void Compact();

    Engine& _engine;
    std::vector<std::unique_ptr<RoutineEntry>> _entries;  // in start order
    std::vector<RoutineEntry*> _runningStack;             // a routine may start another
    std::size_t _stoppedCount = 0;
    std::uint64_t _nextId = 1;
    int _stepping = 0;  // entries are only erased outside Step's walk
};

}  // namespace platform
