#pragma once
// The engine: owns the scenes, time, input, resources, randomness, the main-thread queue and the
// engine services (tweens, UI, audio, rendering...), and runs one frame at a time:
//
//   main-thread queue -> input services -> Start -> Update -> routines -> tween services
//   -> LateUpdate -> end of frame (pulses cleared, destroys, scene loads) -> layout services
//   -> draw services
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Event.h"
#include "platform/Group.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/MainThreadQueue.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace platform {

// A subsystem of the engine with hooks into the frame. Created on first use by
// Engine::Service<T>(); hooks run in creation order.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnInput() {}       // after the main-thread queue, before Start
    virtual void OnTweens() {}      // after routines, before LateUpdate
    virtual void OnEndOfFrame() {}  // after LateUpdate, before destroys
    virtual void OnLayout() {}      // after destroys and scene loads, before draw
    virtual void OnDraw() {}        // last
};

struct EngineOptions {
    std::filesystem::path assetsRoot;
    std::filesystem::path dataFolder;
    std::uint32_t seed = 1;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineOptions p_options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return _time; }
    Input& GetInput() { return _input; }
    Random& GetRandom() { return _random; }
    MainThreadQueue& GetMainThreadQueue() { return _mainThread; }
    Resources& GetResources() { return _resources; }
    SceneManager& GetScenes() { return _scenes; }
    RoutineScheduler& GetRoutines() { return _routines; }
    const EngineOptions& Options() const { return _options; }
    bool IsHeadless() const { return _options.headless; }
    // The persistent data folder where player files live.
    const std::filesystem::path& DataFolder() const { return _options.dataFolder; }

    // The service of type T, created on first use with T(Engine&).
    template <class T>
    T& Service() {
        if (auto* s = FindService<T>())
            return *s;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        _serviceIndex[typeid(T)] = owned.get();
        _services.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* FindService() const {
        auto it = _serviceIndex.find(typeid(T));
        return it == _serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Installs a specific implementation of a service interface (a backend).
    template <class Interface>
    void InstallService(std::unique_ptr<Interface> p_service) {
        _serviceIndex[typeid(Interface)] = p_service.get();
        _services.push_back(std::move(p_service));
    }

    // Objects ----------------------------------------------------------------------------
    // A detached object, to be filled and then placed with AddChild / AddRoot.
    std::unique_ptr<SceneObject> NewObject(std::string p_name);
    // A live root object of the active scene.
    SceneObject& CreateObject(std::string p_name);
    // Destroys at once: OnDisable and OnDestroy run, the object and its subtree are freed.
    // Handles to them read null at once; when a routine of theirs is the one running (it
    // destroyed its own object), the memory is freed as soon as that routine has suspended.
    void DestroyImmediate(SceneObject& p_object);
    void DestroyComponentImmediate(Component& p_component);

    // Every enabled component that joined the group of T (Component::JoinGroup), in the order
    // they were enabled. This is the look-up for hot paths.
    template <class T>
    Group<T> GetGroup() {
        return Group<T>(GroupStoreOf(typeid(T)));
    }
    GroupStore& GroupStoreOf(std::type_index p_type);

    // Scene-wide searches in hierarchy order (scenes in load order), active objects only,
    // skipping objects queued for destruction. They walk the whole tree: tools and tests only.
    template <class T>
    T* FindObjectOfType() const {
        for (Scene* scene : const_cast<SceneManager&>(_scenes).AllScenes()) {
            for (auto& root : scene->Roots()) {
                for (T* t : root->GetComponentsInChildren<T>()) {
                    if (!dynamic_cast<const Object*>(t)->IsDying())
                        return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Scene* scene : const_cast<SceneManager&>(_scenes).AllScenes()) {
            for (auto& root : scene->Roots()) {
                for (T* t : root->GetComponentsInChildren<T>()) {
                    if (!dynamic_cast<const Object*>(t)->IsDying())
                        out.push_back(t);
                }
            }
        }
        return out;
    }
    SceneObject* FindWithTag(const std::string& p_tag) const;

    // Runs one frame of p_seconds (scaled by time scale for game time) and draws it. Above a
    // time scale of 1 the frame runs as StepsPerFrame() steps of equal real time, so a game
    // sped up to 2x or 4x takes exactly the steps it takes at 1x. A frame asked for from
    // inside a frame (an Update calling Frame) is refused with an error.
    void Frame(float p_seconds);
    // The time scale rounded up, at least 1.
    int StepsPerFrame() const;
    // One step of p_seconds real time: everything a frame does but drawing.
    void Step(float p_seconds);
    // Draws what the last step left, then raises OnFrameEnd.
    void Draw();
    bool IsInFrame() const { return _inFrame; }
    // Runs p_count headless frames of 1/60 s.
    void RunFrames(int p_count, float p_seconds = 1.0f / 60.0f);

    // Raised at the very end of every frame, after draw (tests and tools hook in here).
    Event<Engine> OnFrameEnd;

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    void QueueStart(Component& p_component);
    void QueueDestroy(SceneObject& p_object);
    void RunStarts();
    void RunUpdates(bool p_late);
    void RunDestroys();
    // Frees what DestroyImmediate kept while one of its routines ran; RoutineScheduler calls it.
    void FreeDeferredObjects();
    friend class RoutineScheduler;

    EngineOptions _options;
    Time _time;
    Input _input;
    Random _random;
    MainThreadQueue _mainThread;
    Resources _resources;
    RoutineScheduler _routines;
    std::vector<std::unique_ptr<EngineService>> _services;
    std::map<std::type_index, EngineService*> _serviceIndex;
    std::vector<Handle<Component>> _pendingStarts;
    std::vector<Handle<SceneObject>> _pendingDestroys;
    std::vector<Handle<Component>> _walk;  // reused snapshot for Update walks
    std::unordered_map<std::type_index, std::unique_ptr<GroupStore>> _groups;
    std::vector<std::unique_ptr<SceneObject>> _deferredObjects;
    std::vector<std::unique_ptr<Component>> _deferredComponents;
    bool _inFrame = false;
    // Declared last so that scenes are destroyed first, while everything above still exists.
    SceneManager _scenes;
};

}  // namespace platform
