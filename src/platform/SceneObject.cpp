/*
 * Keeps the object tree and drives components through their life cycle as objects are added,
 * moved, switched on or off and destroyed. An object is owned by its parent's child list or, as a
 * root, by its scene. Joining a live tree makes the whole subtree live, and Awaken then runs Awake
 * and OnEnable, parents before children; Deactivate and RunDestroyCallbacks go down in the same
 * order. Callbacks may change or destroy what is being walked, so these walks use snapshots of
 * handles. _steppers counts the updating components of each subtree and must follow every attach,
 * detach and move.
 */
#include "platform/SceneObject.h"

#include <algorithm>
#include <exception>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/detail/Guarded.h"

namespace platform {
namespace {

// Life-cycle callbacks never let an exception reach the frame loop.

// Handles to the members of an owned list, so that a walk survives changes to the list.
template <class T>
std::vector<Handle<T>> Snapshot(const std::vector<std::unique_ptr<T>>& p_list) {
    std::vector<Handle<T>> out;
    out.reserve(p_list.size());
    for (auto& item : p_list)
        out.emplace_back(item.get());
    return out;
}

}  // namespace

SceneObject::SceneObject(Engine& p_engine, std::string p_name)
    : _engine(p_engine), _name(std::move(p_name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::IsActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (!o->_activeSelf)
            return false;
    }
    return true;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    // Only a root carries _scene, as AddChild clears it. The result is null for a tree that no
    // scene holds.
    while (o->_parent)
        o = o->_parent;
    return o->_scene;
}

void SceneObject::SetActive(bool p_active) {
    if (_activeSelf == p_active)
        return;
    const bool parentActive = !_parent || _parent->IsActiveInHierarchy();
    _activeSelf = p_active;
    // Only the flag is stored then. Awaken comes later, from MakeLive or from the ancestor that
    // turns active.
    if (!_live || !parentActive)
        return;
    if (p_active) {
        Awaken();
    } else {
        Deactivate();
    }
}

SceneObject* SceneObject::GetChild(int p_index) const {
    if (p_index < 0 || p_index >= ChildCount())
        return nullptr;
    return _children[static_cast<size_t>(p_index)].get();
}

// For "a/b" this finds the child a, then b below it. An empty path gives this object, the first of
// several equal names wins, and inactive children are found too.
SceneObject* SceneObject::Find(std::string_view p_path) const {
    const SceneObject* current = this;
    while (!p_path.empty()) {
        const auto slash = p_path.find('/');
        const std::string_view name = p_path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& child : current->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        p_path = slash == std::string_view::npos ? std::string_view{} : p_path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

int SceneObject::GetSiblingIndex() const {
    // A detached object searches its own children, isn't among them and so gets 0.
    const auto& list = _parent ? _parent->_children : (_scene ? _scene->_roots : _children);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return static_cast<int>(i);
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int p_index) {
    auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list || list->empty())
        return;
    const int from = GetSiblingIndex();
    // Out-of-range indices mean first or last.
    const int to = std::clamp(p_index, 0, static_cast<int>(list->size()) - 1);
    if (from == to)
        return;
    auto owned = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    // The index counts after the removal: moving A from 0 to 2 in [A, B, C] inserts it at 2 of [B,
    // C], which gives [B, C, A].
    list->insert(list->begin() + to, std::move(owned));
}

SceneObject& SceneObject::CreateChild(std::string p_name) {
    return AddChild(_engine.NewObject(std::move(p_name)));
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> p_child) {
    SceneObject& ref = *p_child;
    ref._parent = this;
    ref._scene = nullptr;
    _children.push_back(std::move(p_child));
    // The child brings the counts of its whole subtree, not just its own components.
    AddSteppers(ref._steppers[0], ref._steppers[1]);
    // Marking walked the tree before this child joined, so it is caught up here, before MakeLive
    // can run any callback.
    if (IsDying())
        ref.MarkDyingSubtree();
    if (_live)
        ref.MakeLive();
    return ref;
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    if (_parent) {
        // From the back: the newest objects are the ones most often destroyed.
        auto& list = _parent->_children;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->get() == this) {
                auto owned = std::move(*it);
                list.erase(std::next(it).base());
                // Must come before _parent is cleared: the ancestors whose counts shrink are
                // reached through it.
                _parent->AddSteppers(-_steppers[0], -_steppers[1]);
                _parent = nullptr;
                return owned;
            }
        }
    } else if (_scene) {
        return _scene->TakeRoot(*this);
    }
    return nullptr;
}

std::vector<std::unique_ptr<SceneObject>>* SceneObject::OwningList() {
    if (_parent)
        return &_parent->_children;
    if (_scene)
        return &_scene->_roots;
    return nullptr;
}

void SceneObject::MarkDyingSubtree() {
    std::vector<SceneObject*> stack(1, this);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->MarkDying();
        for (auto& c : o->_components)
            c->MarkDying();
        for (auto& child : o->_children)
            stack.push_back(child.get());
    }
}

void SceneObject::ExpireSubtree() {
    std::vector<SceneObject*> stack(1, this);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->ExpireHandles();
        for (auto& c : o->_components)
            c->ExpireHandles();
        for (auto& child : o->_children)
            stack.push_back(child.get());
    }
}

void SceneObject::SetParent(SceneObject* p_parent, bool p_keepWorld) {
    if (p_parent == _parent)
        return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    for (SceneObject* p = p_parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("SetParent: " + _name + " cannot become a child of its own descendant");
            return;
        }
    }
    // World values, activity and scene all depend on the parent chain, so they are read before the
    // detach breaks it.
    const glm::vec3 position = _transform.GetPosition();
    const glm::quat rotation = _transform.GetRotation();
    const glm::vec3 scale = _transform.GetLossyScale();
    const bool wasActive = _live && IsActiveInHierarchy();
    const bool wasLive = _live;
    Scene* scene = GetScene();
    auto owned = DetachFromParent();
    if (!owned)
        return;  // a detached root owned by its caller cannot be reparented here
    if (p_parent) {
        _parent = p_parent;
        p_parent->_children.push_back(std::move(owned));
        p_parent->AddSteppers(_steppers[0], _steppers[1]);
    } else {
        // A former child stays in the scene its old root was in; the active scene is only for a
        // tree that had none.
        Scene& target = scene ? *scene : _engine.GetScenes().ActiveScene();
        target.InsertRoot(std::move(owned));
    }
    if (p_keepWorld) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        const glm::vec3 parentScale =
            p_parent ? p_parent->GetTransform().GetLossyScale() : glm::vec3(1.0f);
        // Divided per axis: a world scale of 6 under a parent scale of 2 gives 3 locally. The
        // lower bound keeps a parent scale of zero from dividing by zero.
        _transform.localScale = scale / glm::max(parentScale, glm::vec3(1e-6f));
    }
    const bool nowLive = !_parent ? true : _parent->_live;
    if (!wasLive && nowLive) {
        MakeLive();
        // MakeLive has already awakened the object if it is active; going on would call Awaken a
        // second time.
        return;
    }
    // Moving between two active parents changes nothing here, so no OnDisable or OnEnable runs.
    const bool nowActive = _live && IsActiveInHierarchy();
    if (wasActive && !nowActive)
        Deactivate();
    if (!wasActive && nowActive)
        Awaken();
}

void SceneObject::Destroy() {
    if (_destroyRequested)
        return;
    // Keeps a second call from queuing the object again. The callbacks don't run here; the subtree
    // is only marked as dying.
    _destroyRequested = true;
    MarkDyingSubtree();
    _engine.QueueDestroy(*this);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> p_component) {
    Component& c = *p_component;
    c._object = this;
    _components.push_back(std::move(p_component));
    // Counted even while the object is inactive or not live: the counts follow ownership, not
    // state.
    AddSteppers(c.HasUpdate() ? 1 : 0, c.HasLateUpdate() ? 1 : 0);
    if (_live && IsActiveInHierarchy())
        ActivateComponent(c);
}

void SceneObject::AddSteppers(int p_update, int p_late) {
    if (p_update == 0 && p_late == 0)
        return;
    // A component with an update, attached two levels below the root, adds 1 to its object, the
    // parent and the root. A detach passes negative counts along the same path.
    for (SceneObject* o = this; o; o = o->_parent) {
        o->_steppers[0] += p_update;
        o->_steppers[1] += p_late;
    }
}

void SceneObject::MakeLive() {
    // Children become live before anything awakes, so Awake sees the whole tree.
    std::vector<SceneObject*> stack(1, this);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_live = true;
        for (auto& child : o->_children)
            stack.push_back(child.get());
    }
    // Under an inactive ancestor the objects are live but stay asleep until it is switched on.
    if (IsActiveInHierarchy())
        Awaken();
}

void SceneObject::ActivateComponent(Component& p_component) {
    Component& c = p_component;
    if (c._destroyed)
        return;
    // Awake or OnEnable may destroy the component's object at once (a second root does).
    Handle<Component> alive(&c);
    if (!c._awoken) {
        // Set before the call, so that an activation from inside Awake doesn't run Awake again.
        c._awoken = true;
        detail::Guarded(c, "Awake", [&] { c.Awake(); });
        if (!alive)
            return;
    }
    // Tested after Awake, which may have disabled the component, switched its object off or
    // already led to OnEnable through a nested activation.
    if (c._destroyed || !c._enabled || c._enableNotified || !IsActiveInHierarchy())
        return;
    // Set before OnEnable, so that a component disabled from inside it still gets its OnDisable.
    c._enableNotified = true;
    c.EnterGroups();
    detail::Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (!alive)
        return;
    if (!c._started && !c._startQueued)
        _engine.QueueStart(c);
}

void SceneObject::DisableComponent(Component& p_component) {
    Component& c = p_component;
    if (c._enableNotified) {
        c._enableNotified = false;
        c.LeaveGroups();
        Handle<Component> alive(&c);
        detail::Guarded(c, "OnDisable", [&] { c.OnDisable(); });
        if (!alive)
            return;  // destroyed from its own OnDisable, routines with it
    }
    // Outside the block above: RoutineScheduler::Start asks only for an active object, so a
    // component that was never enabled may have routines too.
    c.StopAllRoutines();
}

void SceneObject::Awaken() {
    Handle<SceneObject> self(this);
    // A component attached by a callback isn't in the snapshot; AttachComponent activates it
    // itself.
    auto snapshot = Snapshot(_components);
    for (auto& h : snapshot) {
        // The handle is tested first, since the activity check reads members of this object. If a
        // callback switched the object off, the rest stays asleep until the next Awaken.
        if (!self || !IsActiveInHierarchy())
            return;
        if (Component* c = h.Get())
            ActivateComponent(*c);
    }
    // The last Awake or OnEnable may have destroyed this object.
    if (!self)
        return;
    auto children = Snapshot(_children);
    for (auto& h : children) {
        if (!self || !IsActiveInHierarchy())
            return;
        if (SceneObject* child = h.Get(); child && child->_activeSelf && child->_live) {
            child->Awaken();
        }
    }
}

void SceneObject::Deactivate() {
    // An OnDisable may destroy this object at once; stop touching it then.
    Handle<SceneObject> self(this);
    auto snapshot = Snapshot(_components);
    for (auto& h : snapshot) {
        if (!self)
            return;
        if (Component* c = h.Get())
            DisableComponent(*c);
    }
    if (!self)
        return;
    auto children = Snapshot(_children);
    for (auto& h : children) {
        if (!self)
            return;
        // A child with its own flag off is skipped with its subtree: it was already inactive
        // before this object changed.
        if (SceneObject* child = h.Get(); child && child->_activeSelf)
            child->Deactivate();
    }
}

void SceneObject::RunDestroyCallbacks() {
    // Keeps a walk over the parent's children from entering an object whose callbacks have already
    // begun.
    _destroying = true;
    auto snapshot = Snapshot(_components);
    for (auto& h : snapshot) {
        Component* c = h.Get();
        if (!c || c->_destroyed)
            continue;
        DisableComponent(*c);
        // OnDestroy pairs with Awake: a component that never awoke gets none.
        if (c->_awoken)
            detail::Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        // From here on ActivateComponent and RoutineScheduler::Start refuse the component, even if
        // a child's callback below tries to use it.
        c->_destroyed = true;
    }
    auto children = Snapshot(_children);
    for (auto& h : children) {
        if (SceneObject* child = h.Get(); child && !child->_destroying) {
            child->RunDestroyCallbacks();
        }
    }
}

}  // namespace platform
