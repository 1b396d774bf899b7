#pragma once
// Base of every behaviour attached to a SceneObject. Life-cycle steps are called by the Engine:
// Awake when the component comes to life on an active object, OnEnable/OnDisable with its
// activity, Start before its first Update, then Update and LateUpdate once per frame, and
// OnDestroy before it is freed.
#include <string>

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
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

    // Runs the routine at once up to its first wait; afterwards once per frame.
    RoutineId StartRoutine(Routine p_routine);
    void StopRoutine(RoutineId p_id);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* _object = nullptr;  // the owner; set before Awake and never changed
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _enableNotified = false;  // OnEnable sent and no OnDisable since
    bool _destroyed = false;
};

}  // namespace platform
