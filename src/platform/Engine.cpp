#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/Log.h"
#include "platform/detail/Guarded.h"

namespace platform {
namespace {

// The enabled components of active objects that have the step, in hierarchy order.
void CollectEnabled(const SceneObject& p_object, bool p_late,
                    std::vector<Handle<Component>>& p_out) {
    if (!p_object.IsActiveSelf() || p_object.StepperCount(p_late) == 0)
        return;
    int own = 0;
    for (auto& c : p_object.Components()) {
        if (p_late ? c->HasLateUpdate() : c->HasUpdate()) {
            ++own;
            if (c->IsEnabled())
                p_out.emplace_back(c.get());
        }
    }
    // A unit's model is many objects without a step: not even looked at when none has one.
    if (p_object.StepperCount(p_late) == own)
        return;
    for (auto& child : p_object.Children())
        CollectEnabled(*child, p_late, p_out);
}

}  // namespace

Engine::Engine(EngineOptions p_options)
    : _options(std::move(p_options)),
      _random(_options.seed),
      _resources(*this, _options.assetsRoot),
      _routines(*this),
      _scenes(*this) {}

Engine::~Engine() {
    _scenes.DestroyAll();
    _deferredObjects.clear();
    _deferredComponents.clear();
    // Services go in reverse creation order: later ones may use earlier ones.
    while (!_services.empty())
        _services.pop_back();
}

std::unique_ptr<SceneObject> Engine::NewObject(std::string p_name) {
    return std::make_unique<SceneObject>(*this, std::move(p_name));
}

SceneObject& Engine::CreateObject(std::string p_name) {
    return _scenes.ActiveScene().CreateRoot(std::move(p_name));
}

void Engine::DestroyImmediate(SceneObject& p_object) {
    if (p_object._destroying)
        return;
    p_object.MarkDyingSubtree();
    p_object.RunDestroyCallbacks();
    // Freed here, with its subtree, unless it was never placed (then its owner frees it).
    auto owned = p_object.DetachFromParent();
    if (owned && _routines.RunningUnder(*owned)) {
        // The running routine's frame still refers to it: free it once the routine suspends.
        owned->ExpireSubtree();
        _deferredObjects.push_back(std::move(owned));
    }
}

void Engine::FreeDeferredObjects() {
    if (_routines.IsRunning())
        return;
    // Freeing may run destructors that destroy more; take the lists first.
    while (!_deferredObjects.empty() || !_deferredComponents.empty()) {
        auto objects = std::move(_deferredObjects);
        auto components = std::move(_deferredComponents);
        _deferredObjects.clear();
        _deferredComponents.clear();
    }
}

GroupStore& Engine::GroupStoreOf(std::type_index p_type) {
    auto& store = _groups[p_type];
    if (!store)
        store = std::make_unique<GroupStore>();
    return *store;
}

void Engine::DestroyComponentImmediate(Component& p_component) {
    SceneObject& owner = p_component.GetSceneObject();
    if (!p_component._destroyed) {
        // Its OnDisable or OnDestroy may destroy the whole object, this component with it.
        Handle<Component> alive(&p_component);
        owner.DisableComponent(p_component);
        if (!alive)
            return;
        if (p_component._awoken) {
            detail::Guarded(p_component, "OnDestroy", [&] { p_component.OnDestroy(); });
            if (!alive)
                return;
        }
        p_component._destroyed = true;
    }
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &p_component; });
    if (it == list.end())
        return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    owner.AddSteppers(owned->HasUpdate() ? -1 : 0, owned->HasLateUpdate() ? -1 : 0);
    if (_routines.RunningUnder(*owned)) {
        owned->ExpireHandles();
        _deferredComponents.push_back(std::move(owned));
    }
}

SceneObject* Engine::FindWithTag(const std::string& p_tag) const {
    for (Scene* scene : const_cast<SceneManager&>(_scenes).AllScenes()) {
        std::vector<const SceneObject*> stack;
        for (auto it = scene->Roots().rbegin(); it != scene->Roots().rend(); ++it) {
            stack.push_back(it->get());
        }
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->IsActiveSelf())
                continue;
            if (o->tag == p_tag)
                return const_cast<SceneObject*>(o);
            for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) {
                stack.push_back(it->get());
            }
        }
    }
    return nullptr;
}

void Engine::QueueStart(Component& p_component) {
    p_component._startQueued = true;
    _pendingStarts.emplace_back(&p_component);
}

void Engine::QueueDestroy(SceneObject& p_object) {
    _pendingDestroys.emplace_back(&p_object);
}

void Engine::RunStarts() {
    // Components created by a Start get theirs in the same pass.
    while (!_pendingStarts.empty()) {
        auto batch = std::move(_pendingStarts);
        _pendingStarts.clear();
        bool progressed = false;
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c || c->_started || c->_destroyed)
                continue;
            if (!c->IsActiveAndEnabled()) {
                c->_startQueued = false;  // queued again when it is enabled
                continue;
            }
            c->_started = true;
            c->_startQueued = false;
            progressed = true;
            detail::Guarded(*c, "Start", [&] { c->Start(); });
        }
        if (!progressed)
            break;
    }
}

void Engine::RunUpdates(bool p_late) {
    _walk.clear();
    for (Scene* scene : _scenes.AllScenes()) {
        for (auto& root : scene->Roots())
            CollectEnabled(*root, p_late, _walk);
    }
    for (auto& h : _walk) {
        Component* c = h.Get();
        if (!c || !c->_started || !c->IsActiveAndEnabled())
            continue;
        if (p_late) {
            detail::Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
        } else {
            detail::Guarded(*c, "Update", [&] { c->Update(); });
        }
    }
    _walk.clear();
}

void Engine::RunDestroys() {
    // One batch: every object's callbacks run, then each owning list is filtered once, so that
    // destroying thousands of siblings does not shift the list once per object.
    while (!_pendingDestroys.empty()) {
        auto batch = std::move(_pendingDestroys);
        _pendingDestroys.clear();
        for (auto& h : batch) {
            if (SceneObject* o = h.Get(); o && !o->_destroying)
                o->RunDestroyCallbacks();
        }
        std::vector<std::vector<std::unique_ptr<SceneObject>>*> lists;
        for (auto& h : batch) {
            SceneObject* o = h.Get();
            if (!o || o->_removing)
                continue;
            if (auto* list = o->OwningList()) {
                o->_removing = true;
                lists.push_back(list);
            }
        }
        std::sort(lists.begin(), lists.end());
        lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
        std::vector<std::unique_ptr<SceneObject>> freed;
        for (auto* list : lists) {
            size_t kept = 0;
            for (size_t i = 0; i < list->size(); ++i) {
                auto& o = (*list)[i];
                if (o->_removing) {
                    if (o->_parent)
                        o->_parent->AddSteppers(-o->_steppers[0], -o->_steppers[1]);
                    o->_parent = nullptr;
                    o->_scene = nullptr;
                    freed.push_back(std::move(o));
                } else {
                    if (kept != i)
                        (*list)[kept] = std::move(o);
                    ++kept;
                }
            }
            list->resize(kept);
        }
        for (auto& o : freed) {
            if (_routines.RunningUnder(*o)) {
                o->ExpireSubtree();
                _deferredObjects.push_back(std::move(o));
            }
        }
        freed.clear();
    }
}

void Engine::Frame(float p_seconds) {
    const int steps = StepsPerFrame();
    for (int i = 0; i < steps; ++i)
        Step(p_seconds / static_cast<float>(steps));
    Draw();
}

int Engine::StepsPerFrame() const {
    // A little slack so that a scale of 2 read back from a float is not taken for 3 steps.
    const float scale = _time.timeScale;
    return scale > 1.0f ? static_cast<int>(std::ceil(scale - 1e-3f)) : 1;
}

void Engine::Step(float p_seconds) {
    if (_inFrame) {
        // The outer frame is walking the scene; a nested one would change it under its feet.
        Log::Error("Frame refused: a frame is already running");
        return;
    }
    _inFrame = true;
    _time.BeginFrame(p_seconds);
    _mainThread.Drain();
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i]->OnInput();
    RunStarts();
    RunUpdates(false);
    _routines.Step();
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i]->OnTweens();
    RunUpdates(true);
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i]->OnEndOfFrame();
    RunDestroys();
    _scenes.ApplyPending();
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i]->OnLayout();
    _input.BeginFrame();
    _inFrame = false;
}

void Engine::Draw() {
    if (_inFrame) {
        Log::Error("Draw refused: a frame is running");
        return;
    }
    _inFrame = true;
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i]->OnDraw();
    _inFrame = false;
    OnFrameEnd.Raise();
}

void Engine::RunFrames(int p_count, float p_seconds) {
    for (int i = 0; i < p_count; ++i)
        Frame(p_seconds);
}

}  // namespace platform
