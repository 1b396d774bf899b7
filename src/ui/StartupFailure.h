#pragma once
// What a windowed game does when its start-up fails: instead of closing at once it shows why,
// with a quit button. When player files are damaged it also offers to keep each one beside
// itself under a new name ("Level.damaged-1") and start again with fresh ones; the damaged file
// is only ever renamed, never deleted or written over. Headless, a failed start-up ends the run.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Handle.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

class LocalStoreExtension;

// The player files among p_store's that cannot be read or parsed now.
std::vector<std::string> DamagedPlayerFiles(LocalStoreExtension& p_store);
// Renames p_folder/p_name to the first free "<p_name>.damaged-<n>" beside it and returns that
// name; the error when it cannot (the file is then as it was).
struct SetAside {
    std::string copyName;
    std::string error;
};
SetAside SetDamagedFileAside(const std::filesystem::path& p_folder, const std::string& p_name);

class StartupFailure {
public:
    // p_onScreen: show the failure in the window rather than end the run. p_failed is set when
    // the run must end (headless failure, or the player chose to quit). p_boot builds the
    // application again for a fresh start.
    StartupFailure(platform::Engine& p_engine, bool p_onScreen, bool& p_failed,
                   std::function<void()> p_boot);

    // Follows the live application controller; call after the boot scene is loaded.
    void Watch();
    // The failure is on screen and the player has not started afresh: the run ends with 1.
    bool Unresolved() const { return static_cast<bool>(_screen); }

private:
    void OnFailed(const std::string& p_error);
    void Quit();
    void StartFresh();

    platform::Engine& _engine;
    bool _onScreen;
    bool& _failed;
    std::function<void()> _boot;
    std::vector<std::string> _damaged;
    std::filesystem::path _dataFolder;
    platform::Handle<platform::SceneObject> _screen;
    platform::ScopedConnection _onFailed;
};

}  // namespace game
