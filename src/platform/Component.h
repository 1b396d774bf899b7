#pragma once
// Base of every behaviour attached to a SceneObject. Life-cycle steps are called by the Engine:
// Awake when the component comes to life on an active object, OnEnable/OnDisable with its
// activity, Start before its first Update, then Update and LateUpdate once per frame, and
// OnDestroy before it is freed.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Group.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;
struct RoutineEntry;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    SceneObject& GetSceneObject() const { return *_object; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const std::string& GetName() const;

    // A disabled component keeps existing but gets no Start, Update or LateUpdate.
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool p_enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // False once the frame found that the class has no Update (LateUpdate) of its own.
    bool HasUpdate() const { return !_noUpdate; }
    bool HasLateUpdate() const { return !_noLateUpdate; }

    // Runs the routine at once up to its first wait; afterwards once per frame.
    RoutineId StartRoutine(Routine p_routine);
    void StopRoutine(RoutineId p_id);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

protected:
    // Makes this component a member of the group of T while it is enabled (call it from the
    // constructor with `this`): Engine::GetGroup<T>() lists it.
    template <class T>
    void JoinGroup(T* p_self) {
        auto link = std::make_unique<detail::GroupLink>();
        link->type = typeid(T);
        link->item = p_self;
        _groupLinks.push_back(std::move(link));
        if (_enableNotified)
            EnterGroups();
    }

private:
    // The per-frame steps. The frame skips a component whose class does not override one: the
    // base versions only note that they were reached. They are private so that no override can
    // call them, which would make its class look like one without the step.
    virtual void Update();
    virtual void LateUpdate();

    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;
    void EnterGroups();
    void LeaveGroups();

    SceneObject* _object = nullptr;        // the owner; set before Awake and never changed
    std::vector<RoutineEntry*> _routines;  // started and not finished, owned by the scheduler
    std::vector<std::unique_ptr<detail::GroupLink>> _groupLinks;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _enableNotified = false;  // OnEnable sent and no OnDisable since
    bool _destroyed = false;
    bool _noUpdate = false;      // the class has no Update of its own
    bool _noLateUpdate = false;  // nor LateUpdate
};

}  // namespace platform

// Component::GetComponent is defined with SceneObject; either header may be included first.
#include "platform/SceneObject.h"
