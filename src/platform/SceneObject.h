#pragma once
// A node of the scene graph: a name, an active flag, a transform, ordered children and
// ordered components. It owns both; destroying it destroys them.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

namespace platform {

class Engine;
class Scene;

class SceneObject : public Object {
public:
    SceneObject(Engine& p_engine, std::string p_name);
    ~SceneObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string p_name) { _name = std::move(p_name); }
    std::string tag;  // "MainCamera" marks the camera found by Camera::Main
    int layer = 0;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Engine& GetEngine() const { return _engine; }

    // Active flag of the object itself, and whether it and every ancestor are active.
    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool p_active);

    // In the world: under a scene, so components get their life-cycle steps.
    bool IsLive() const { return _live; }
    Scene* GetScene() const;

    // Components -----------------------------------------------------------------------------
    template <class T, class... A>
    T& AddComponent(A&&... p_args) {
        auto c = std::make_unique<T>(std::forward<A>(p_args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed)
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&out](T& p_t) { out.push_back(&p_t); });
        return out;
    }
    // Calls p_fn(T&) for each component that is a T, without building a list: for walks that
    // run every frame over the whole interface.
    template <class T, class F>
    void ForEachComponent(F&& p_fn) const {
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed)
                p_fn(*t);
        }
    }
    // Depth-first, this object first; inactive objects only with p_includeInactive.
    template <class T>
    T* GetComponentInChildren(bool p_includeInactive = false) const {
        if (!p_includeInactive && !IsActiveInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (auto& child : _children) {
            if (!p_includeInactive && !child->_activeSelf)
                continue;
            if (auto* t = child->GetComponentInChildren<T>(p_includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool p_includeInactive = false) const {
        std::vector<T*> out;
        if (p_includeInactive || IsActiveInHierarchy())
            CollectInChildren(out, p_includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent) {
            if (auto* t = o->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Hierarchy ------------------------------------------------------------------------------
    SceneObject* GetParent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject* GetChild(int p_index) const;
    // Direct child by name, or a path of names separated by '/'.
    SceneObject* Find(std::string_view p_path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int p_index);
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Creates a new child (live if this object is) and returns it.
    SceneObject& CreateChild(std::string p_name);
    // Takes ownership of a detached object as the last child.
    SceneObject& AddChild(std::unique_ptr<SceneObject> p_child);
    // Moves this object under p_parent (nullptr: to the root of its scene). Keeps its world
    // placement when p_keepWorld.
    void SetParent(SceneObject* p_parent, bool p_keepWorld = true);

    // Destroys at the end of the frame. Until then the object and everything under it read as
    // dying (IsDying, Handle::GetLive) and scene-wide look-ups skip them.
    void Destroy();
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Components here and below that may have an Update (p_late false) or a LateUpdate of
    // their own: the frame's walk for that step leaves out a subtree where there is none.
    int StepperCount(bool p_late) const { return _steppers[p_late ? 1 : 0]; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> p_component);
    template <class T>
    void CollectInChildren(std::vector<T*>& p_out, bool p_includeInactive) const {
        ForEachComponent<T>([&p_out](T& p_t) { p_out.push_back(&p_t); });
        for (auto& child : _children) {
            if (p_includeInactive || child->_activeSelf) {
                child->CollectInChildren(p_out, p_includeInactive);
            }
        }
    }
    std::unique_ptr<SceneObject> DetachFromParent();
    // The list that owns this object: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<SceneObject>>* OwningList();
    void MarkDyingSubtree();
    void ExpireSubtree();  // handles to anything under here read null from now on
    void MakeLive();       // enters the world: awakens if active
    void Awaken();         // became active in the hierarchy
    void Deactivate();     // stopped being active in the hierarchy
    void ActivateComponent(Component& p_component);
    void DisableComponent(Component& p_component);
    void RunDestroyCallbacks();  // OnDisable/OnDestroy for this subtree
    // Adds to both StepperCounts here and on every ancestor.
    void AddSteppers(int p_update, int p_late);

    Engine& _engine;
    std::string _name;
    Transform _transform;
    bool _activeSelf = true;
    bool _live = false;
    bool _destroyRequested = false;
    bool _destroying = false;
    bool _removing = false;  // leaving its list in the end-of-frame batch
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;    // set on root objects of a scene
    int _steppers[2] = {0, 0};  // Update, LateUpdate
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace platform
