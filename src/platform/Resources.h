#pragma once
// Resources by path: text assets read from the assets folder ("Definitions/Tower" finds
// Definitions/Tower.csv) and prefabs built by the builders content registers. A missing
// resource is an empty result, never a crash.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class SceneObject;

class Resources {
public:
    using PrefabBuilder = std::function<void(SceneObject& p_root)>;

    Resources(Engine& p_engine, std::filesystem::path p_assetsRoot);

    const std::filesystem::path& AssetsRoot() const { return _root; }
    void SetAssetsRoot(std::filesystem::path p_root) { _root = std::move(p_root); }

    // The file for a resource path, trying the given extensions in order ("" = exactly as
    // given). Paths that would leave the assets folder are refused.
    std::optional<std::filesystem::path> Resolve(std::string_view p_path,
                                                 const std::vector<std::string>& p_exts) const;
    std::optional<std::string> LoadText(std::string_view p_path) const;

    void RegisterPrefab(std::string p_path, PrefabBuilder p_builder);
    bool HasPrefab(std::string_view p_path) const;
    // Builds a fresh, detached object tree (named after the last path element); null when the
    // path has no prefab.
    std::unique_ptr<SceneObject> BuildPrefab(std::string_view p_path) const;
    // Builds the prefab and places it under p_parent (or as a root of the active scene); null
    // when the path has no prefab or the instance destroyed itself as it came to life.
    SceneObject* Instantiate(std::string_view p_path, SceneObject* p_parent = nullptr) const;

private:
    Engine& _engine;
    std::filesystem::path _root;
    std::map<std::string, PrefabBuilder, std::less<>> _prefabs;
};

}  // namespace platform
