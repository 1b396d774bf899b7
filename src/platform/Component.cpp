#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace platform {

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

Engine& Component::GetEngine() const {
    return _object->GetEngine();
}

const std::string& Component::GetName() const {
    return _object->GetName();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object->IsLive() && _object->IsActiveInHierarchy();
}

void Component::SetEnabled(bool p_enabled) {
    if (_enabled == p_enabled)
        return;
    _enabled = p_enabled;
    if (!_awoken || !_object->IsLive() || !_object->IsActiveInHierarchy())
        return;
    if (p_enabled) {
        _object->ActivateComponent(*this);
    } else if (_enableNotified) {
        _enableNotified = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine p_routine) {
    return GetEngine().GetRoutines().Start(*this, std::move(p_routine));
}

void Component::StopRoutine(RoutineId p_id) {
    GetEngine().GetRoutines().Stop(p_id);
}

void Component::StopAllRoutines() {
    GetEngine().GetRoutines().StopAll(*this);
}

}  // namespace platform
