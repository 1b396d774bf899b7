#pragma once
// Keeps the running routines and resumes them once per frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace platform {

class Component;
class Engine;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& p_engine) : _engine(p_engine) {}
    ~RoutineScheduler();

    RoutineId Start(Component& p_owner, Routine p_routine);
    void Stop(RoutineId p_id);
    void StopAll(const Component& p_owner);
    // Resumes every routine whose wait is over; routines started meanwhile wait a frame.
    void Step();
    int Count() const { return static_cast<int>(_entries.size()); }

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        std::weak_ptr<void> ownerLife;
        Routine::HandleType handle;
        bool running = false;
        bool stopped = false;
    };
    bool Due(Routine::HandleType p_h) const;
    void Sweep();

    Engine& _engine;
    std::vector<std::unique_ptr<Entry>> _entries;
    std::uint64_t _nextId = 1;
    bool _stepping = false;  // entries are only erased outside Step's walk
    bool _sweeping = false;
};

}  // namespace platform
