#pragma once
// A shared starter of per-frame routines for code that has no component of its own.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

namespace platform {
class Engine;
}

namespace game {

class IRoutineStarter {
public:
    virtual ~IRoutineStarter() = default;
    // Starts a routine that the engine resumes once per frame.
    virtual platform::RoutineId StartRoutine(platform::Routine p_routine) = 0;
};

class RoutineStarter : public platform::Component, public IRoutineStarter {
public:
    // The shared starter of this engine, created on first use on an object named
    // "RoutineStarter" that survives scene changes.
    static IRoutineStarter& Instance(platform::Engine& p_engine);

    void Awake() override;
    platform::RoutineId StartRoutine(platform::Routine p_routine) override {
        return Component::StartRoutine(std::move(p_routine));
    }

private:
    inline static platform::Handle<RoutineStarter> instance;
};

}  // namespace game
