/*
 * Connects a component to its owner's object and engine: routines go to the engine's scheduler,
 * group links to its group stores, and changes of the enabled flag become callbacks once the
 * component is awake. Most calls reach the engine through _object, so they need an owner and
 * cannot be used in a constructor.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/detail/Guarded.h"

namespace platform {

namespace detail {
bool IsDying(const Component& p_component) {
    return p_component.IsDying();
}
}  // namespace detail

Component::~Component() {
    // Normally stopped when it was disabled; never leave a frame pointing at freed memory.
    if (!_routines.empty() && _object)
        GetEngine().GetRoutines().StopAll(*this);
    // The links belong to this component, so stores must drop them before they are freed.
    LeaveGroups();
}

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

Engine& Component::GetEngine() const {
    return _object->GetEngine();
}

const std::string& Component::GetName() const {
    return _object->GetName();
}

void Component::Update() {
    // The flag limits this to one decrement per component, keeping the owner's stepper count right
    // when the base version runs again.
    if (!_noUpdate && _object)
        _object->AddSteppers(-1, 0);
    _noUpdate = true;
}

void Component::LateUpdate() {
    if (!_noLateUpdate && _object)
        _object->AddSteppers(0, -1);
    _noLateUpdate = true;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object->IsLive() && _object->IsActiveInHierarchy();
}

void Component::SetEnabled(bool p_enabled) {
    if (_enabled == p_enabled)
        return;
    _enabled = p_enabled;
    // Before Awake or on an inactive object only the flag changes, with no callback.
    if (!_awoken || !_object->IsLive() || !_object->IsActiveInHierarchy())
        return;
    if (p_enabled) {
        _object->ActivateComponent(*this);
    } else if (_enableNotified) {
        // Cleared before OnDisable, so a JoinGroup call made inside it does not enter the groups.
        _enableNotified = false;
        LeaveGroups();
        detail::Guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineId Component::StartRoutine(Routine p_routine) {
    return GetEngine().GetRoutines().Start(*this, std::move(p_routine));
}

void Component::StopRoutine(RoutineId p_id) {
    GetEngine().GetRoutines().Stop(*this, p_id);
}

void Component::StopAllRoutines() {
    GetEngine().GetRoutines().StopAll(*this);
}

void Component::EnterGroups() {
    for (auto& link : _groupLinks)
        GetEngine().GroupStoreOf(link->type).Insert(*this, *link);
}

void Component::LeaveGroups() {
    for (auto& link : _groupLinks) {
        if (link->store)
            link->store->Erase(*link);
    }
}

}  // namespace platform
