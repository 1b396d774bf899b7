/*
 * Finds asset files below a root folder and builds object trees from registered prefab builders.
 * Text loading goes through the path check in Resolve, while prefabs live in a map keyed by path
 * and never touch the disk. Instantiating builds a detached tree first and then hands its
 * ownership to a parent or the active scene.
 */
#include "platform/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace platform {

Resources::Resources(Engine& p_engine, std::filesystem::path p_assetsRoot)
    : _engine(p_engine), _root(std::move(p_assetsRoot)) {}

std::optional<std::filesystem::path> Resources::Resolve(
    std::string_view p_path, const std::vector<std::string>& p_exts) const {
    const std::filesystem::path relative(p_path);
    if (p_path.empty() || relative.is_absolute())
        return std::nullopt;
    // Compares whole path elements, so "a/../b" is refused while a name such as "a..b" passes.
    for (const auto& part : relative) {
        if (part == "..")
            return std::nullopt;
    }
    for (const auto& ext : p_exts) {
        std::filesystem::path candidate = _root / relative;
        // Appends to the file name instead of replacing an extension: "Tower.v2" with ".csv" gives
        // "Tower.v2.csv".
        candidate += ext;
        std::error_code ec;
        // With the error code overload, a file system error counts as not found and the next
        // extension is tried.
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view p_path) const {
    auto file = Resolve(p_path, {".csv", ".txt", ".json", ""});
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    // An empty file still yields an empty string, distinct from the nullopt of a missing one.
    text << in.rdbuf();
    return text.str();
}

void Resources::RegisterPrefab(std::string p_path, PrefabBuilder p_builder) {
    // Registering a path again replaces its builder.
    _prefabs[std::move(p_path)] = std::move(p_builder);
}

bool Resources::HasPrefab(std::string_view p_path) const {
    return _prefabs.find(p_path) != _prefabs.end();
}

std::unique_ptr<SceneObject> Resources::BuildPrefab(std::string_view p_path) const {
    auto it = _prefabs.find(p_path);
    if (it == _prefabs.end())
        return nullptr;
    const auto slash = p_path.rfind('/');
    std::string name(slash == std::string_view::npos ? p_path : p_path.substr(slash + 1));
    auto root = _engine.NewObject(std::move(name));
    it->second(*root);
    return root;
}

SceneObject* Resources::Instantiate(std::string_view p_path, SceneObject* p_parent) const {
    auto root = BuildPrefab(p_path);
    if (!root) {
        Log::Warning("Resource not found: " + std::string(p_path));
        return nullptr;
    }
    // Its Awake may destroy it at once (a second application root does): then null.
    Handle<SceneObject> instance(root.get());
    // Either branch moves ownership out of root, so afterwards only the handle can tell whether
    // the object still exists.
    if (p_parent) {
        p_parent->AddChild(std::move(root));
    } else {
        _engine.GetScenes().ActiveScene().AddRoot(std::move(root));
    }
    return instance.Get();
}

}  // namespace platform
