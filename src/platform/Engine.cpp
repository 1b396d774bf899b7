#include "platform/Engine.h"

#include <exception>

#include "platform/Log.h"
#include "platform/detail/Guarded.h"

namespace platform {
namespace {

void CollectEnabled(const SceneObject& p_object, std::vector<Handle<Component>>& p_out) {
    if (!p_object.IsActiveSelf())
        return;
    for (auto& c : p_object.Components()) {
        if (c->IsEnabled())
            p_out.emplace_back(c.get());
    }
    for (auto& child : p_object.Children())
        CollectEnabled(*child, p_out);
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
    p_object.RunDestroyCallbacks();
    // Freed here, with its subtree, unless it was never placed (then its owner frees it).
    auto owned = p_object.DetachFromParent();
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
    std::erase_if(owner._components, [&](const auto& c) { return c.get() == &p_component; });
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
            CollectEnabled(*root, _walk);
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
    while (!_pendingDestroys.empty()) {
        auto batch = std::move(_pendingDestroys);
        _pendingDestroys.clear();
        for (auto& h : batch) {
            if (SceneObject* o = h.Get())
                DestroyImmediate(*o);
        }
    }
}

void Engine::Frame(float p_seconds) {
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
        _services[i]->OnDraw();
    _input.BeginFrame();
    _inFrame = false;
    OnFrameEnd.Raise();
}

void Engine::RunFrames(int p_count, float p_seconds) {
    for (int i = 0; i < p_count; ++i)
        Frame(p_seconds);
}

}  // namespace platform
