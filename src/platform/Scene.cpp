/*
 * Owns the root objects of each scene and the set of loaded scenes, and holds loads and unloads
 * back to the end of a frame. Objects enter a scene through InsertRoot and leave it through
 * TakeRoot; AddRoot also brings them to life, while DontDestroyOnLoad only moves them.
 * LoadSceneAdditive and UnloadSceneAsync just queue names, which ApplyPending works off, unloads
 * first. Teardown has the engine destroy the roots before the scene that holds them is freed.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace platform {

Scene::Scene(Engine& p_engine, std::string p_name) : _engine(p_engine), _name(std::move(p_name)) {}

// Defined here, where SceneObject is complete: the header only declares it, and deleting the roots
// needs the full type.
Scene::~Scene() = default;

SceneObject& Scene::CreateRoot(std::string p_name) {
    return AddRoot(_engine.NewObject(std::move(p_name)));
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> p_object) {
    SceneObject& ref = *p_object;
    InsertRoot(std::move(p_object));
    // Inserted first, so that Awake already finds the scene. An object that is live doesn't awake
    // again.
    if (!ref._live)
        ref.MakeLive();
    return ref;
}

void Scene::InsertRoot(std::unique_ptr<SceneObject> p_object) {
    p_object->_parent = nullptr;
    p_object->_scene = this;
    _roots.push_back(std::move(p_object));
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& p_object) {
    // From the back: the newest objects are the ones most often destroyed.
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) {
        if (it->get() == &p_object) {
            auto owned = std::move(*it);
            // A reverse iterator's base() is one element further on, hence the next(): for the
            // last of 3 roots this erases index 2.
            _roots.erase(std::next(it).base());
            owned->_scene = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void Scene::DestroyAll() {
    // Destroy callbacks may add roots; a few rounds take those too, then the rest is freed.
    for (int round = 0; round < 4 && !_roots.empty(); ++round) {
        // Handles, not pointers: destroying one root may destroy others in this list or change
        // _roots.
        std::vector<Handle<SceneObject>> roots;
        roots.reserve(_roots.size());
        for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
            roots.emplace_back(it->get());
        for (auto& h : roots) {
            if (SceneObject* o = h.Get())
                _engine.DestroyImmediate(*o);
        }
    }
    _roots.clear();
}

SceneManager::SceneManager(Engine& p_engine)
    : _engine(p_engine), _persistent(std::make_unique<Scene>(p_engine, kPersistentSceneName)) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string p_name, Builder p_builder) {
    _builders[std::move(p_name)] = std::move(p_builder);
}

Scene* SceneManager::LoadScene(const std::string& p_name) {
    auto it = _builders.find(p_name);
    if (it == _builders.end()) {
        Log::Error("Scene '" + p_name + "' couldn't be loaded: no such scene");
        return nullptr;
    }
    _scenes.push_back(std::make_unique<Scene>(_engine, p_name));
    Scene* scene = _scenes.back().get();
    // The scene is already in _scenes, so GetScene finds it while the builder runs.
    it->second(*scene);
    Log::Info("Scene loaded: " + p_name);
    return scene;
}

void SceneManager::LoadSceneAdditive(const std::string& p_name) {
    _pendingLoads.push_back(p_name);
}

void SceneManager::UnloadSceneAsync(const std::string& p_name) {
    _pendingUnloads.push_back(p_name);
}

Scene* SceneManager::GetScene(const std::string& p_name) const {
    for (auto& s : _scenes) {
        if (s->GetName() == p_name)
            return s.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    out.reserve(_scenes.size() + 1);
    for (auto& s : _scenes)
        out.push_back(s.get());
    out.push_back(_persistent.get());
    return out;
}

Scene& SceneManager::ActiveScene() {
    return _scenes.empty() ? *_persistent : *_scenes.front();
}

void SceneManager::DontDestroyOnLoad(SceneObject& p_root) {
    SceneObject* root = &p_root;
    while (root->GetParent())
        root = root->GetParent();
    Scene* scene = root->GetScene();
    if (!scene || scene == _persistent.get())
        return;
    // InsertRoot rather than AddRoot: only the ownership moves, and no life-cycle callback runs.
    if (auto owned = scene->TakeRoot(*root))
        _persistent->InsertRoot(std::move(owned));
}

void SceneManager::ApplyPending() {
    // Taken out first: an unload requested by a destroy callback goes to the emptied list and
    // waits for the next call.
    auto unloads = std::move(_pendingUnloads);
    _pendingUnloads.clear();
    for (const auto& name : unloads) {
        auto it = std::find_if(_scenes.begin(), _scenes.end(),
                               [&](const auto& s) { return s->GetName() == name; });
        if (it == _scenes.end()) {
            Log::Warning("Scene '" + name + "' couldn't be unloaded: it is not loaded");
            continue;
        }
        (*it)->DestroyAll();
        // Destroy callbacks may have loaded or unloaded scenes; find it again.
        std::erase_if(_scenes, [&](const auto& s) { return s->GetName() == name; });
        Log::Info("Scene unloaded: " + name);
    }
    // Taken after the unloads, so a load queued by a destroy callback still runs in this call. A
    // name in both lists is unloaded, then built afresh.
    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (const auto& name : loads)
        LoadScene(name);
}

void SceneManager::DestroyAll() {
    while (!_scenes.empty()) {
        _scenes.back()->DestroyAll();
        _scenes.pop_back();
    }
    // The persistent scene goes last, so its objects outlive those of the loaded scenes.
    _persistent->DestroyAll();
}

}  // namespace platform
