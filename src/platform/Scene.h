#pragma once
// Scenes: named sets of root objects, loaded additively and unloaded at the end of a frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;
class SceneObject;

class Scene {
public:
    Scene(Engine& p_engine, std::string p_name);
    ~Scene();

    const std::string& GetName() const { return _name; }
    Engine& GetEngine() const { return _engine; }

    // Creates a live root object in this scene.
    SceneObject& CreateRoot(std::string p_name);
    // Takes a detached object as a root; it comes to life here.
    SceneObject& AddRoot(std::unique_ptr<SceneObject> p_object);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneManager;
    std::unique_ptr<SceneObject> TakeRoot(SceneObject& p_object);
    void InsertRoot(std::unique_ptr<SceneObject> p_object);
    void DestroyAll();

    Engine& _engine;
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    explicit SceneManager(Engine& p_engine);
    ~SceneManager();

    // Content registers how each named scene is composed.
    void RegisterScene(std::string p_name, Builder p_builder);
    bool HasScene(const std::string& p_name) const { return _builders.count(p_name) > 0; }

    // Loads now; the scene's objects awake inside the call and start next frame.
    Scene* LoadScene(const std::string& p_name);
    // Loads at the end of the current frame, on top of the loaded scenes.
    void LoadSceneAdditive(const std::string& p_name);
    // Destroys the scene's objects at the end of the current frame.
    void UnloadSceneAsync(const std::string& p_name);

    bool IsLoaded(const std::string& p_name) const { return GetScene(p_name) != nullptr; }
    Scene* GetScene(const std::string& p_name) const;
    // Loaded scenes in load order, the persistent scene last.
    std::vector<Scene*> AllScenes() const;
    // Where new root objects go: the first loaded scene, or the persistent one.
    Scene& ActiveScene();
    Scene& PersistentScene() { return *_persistent; }

    // Moves a root object into the persistent scene so that unloading its scene keeps it.
    void DontDestroyOnLoad(SceneObject& p_root);

    // Applies pending loads and unloads; called by the Engine at the end of a frame.
    void ApplyPending();
    void DestroyAll();

private:
    Engine& _engine;
    std::map<std::string, Builder> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::string> _pendingLoads;
    std::vector<std::string> _pendingUnloads;
};

}  // namespace platform
