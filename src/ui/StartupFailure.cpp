/*
 * Turns a failed start-up into either a flag that ends the run or a window with a choice. Watch
 * listens to the controller, OnFailed gathers the damaged files and builds the screen, and its
 * buttons lead to Quit or StartFresh. A fresh start renames the files, destroys the old
 * application, boots a new one and watches that in turn. The flag is held by reference, so the
 * caller's variable must outlive this object.
 */
#include "ui/StartupFailure.h"

#include <system_error>

#include "app/AppController.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "progression/CardsModel.h"
#include "progression/CharactersModel.h"
#include "progression/CurrenciesModel.h"
#include "progression/LevelModel.h"
#include "ui/StartupFailureScreen.h"

namespace game {
namespace {

// The strict load is made only for its exception; the loaded model is dropped. An exception of
// another type is not caught and reaches the caller.
template <class Model>
void CheckFile(LocalStoreExtension& p_store, std::vector<std::string>& p_damaged) {
    try {
        p_store.LoadJsonStrict<Model>(Model::Name);
    } catch (const LocalStoreError&) {
        p_damaged.emplace_back(Model::Name);
    }
}

constexpr int kMaxCopies = 1000;

}  // namespace

// The order here is the order in which the names are shown and the files renamed.
std::vector<std::string> DamagedPlayerFiles(LocalStoreExtension& p_store) {
    std::vector<std::string> damaged;
    CheckFile<CharactersModel>(p_store, damaged);
    CheckFile<CurrenciesModel>(p_store, damaged);
    CheckFile<CardsModel>(p_store, damaged);
    CheckFile<LevelModel>(p_store, damaged);
    return damaged;
}

SetAside SetDamagedFileAside(const std::filesystem::path& p_folder, const std::string& p_name) {
    SetAside result;
    std::error_code ec;
    const std::filesystem::path from = p_folder / p_name;
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // present and is itself renamed.
    if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::not_found) {
        result.error = "there is no file " + from.string();
        return result;
    }
    // Takes the lowest free number: with damaged-1 and damaged-2 present, the file becomes
    // damaged-3. The look before the rename is needed because a rename can replace an existing
    // file.
    for (int n = 1; n <= kMaxCopies; ++n) {
        const std::string name = p_name + ".damaged-" + std::to_string(n);
        const std::filesystem::path to = p_folder / name;
        // Anything there, even a dangling link, keeps its name.
        if (std::filesystem::symlink_status(to, ec).type() != std::filesystem::file_type::not_found)
            continue;
        // A rename keeps the very bytes: nothing is copied that could come out short.
        std::filesystem::rename(from, to, ec);
        // A successful rename clears ec, so an error left by the lookups above is not mistaken for
        // its own.
        if (ec) {
            result.error = "cannot rename " + from.string() + " to " + name + ": " + ec.message();
            return result;
        }
        result.copyName = name;
        return result;
    }
    result.error =
        "every name " + p_name + ".damaged-1 to -" + std::to_string(kMaxCopies) + " is taken";
    return result;
}

StartupFailure::StartupFailure(platform::Engine& p_engine, bool p_onScreen, bool& p_failed,
                               std::function<void()> p_boot)
    : _engine(p_engine), _onScreen(p_onScreen), _failed(p_failed), _boot(std::move(p_boot)) {}

void StartupFailure::Watch() {
    // Drops the link to an earlier controller, also when there is no new one to follow.
    _onFailed.Disconnect();
    if (AppController* controller = AppController::instance()) {
        _onFailed =
            controller->OnFailed.Connect([this](const std::string& p_error) { OnFailed(p_error); });
    }
}

void StartupFailure::OnFailed(const std::string& p_error) {
    // A further failure while the screen is already up ends the run instead of stacking a second
    // window.
    if (!_onScreen || _screen) {
        _failed = true;
        return;
    }
    _damaged.clear();
    AppController* controller = AppController::instance();
    if (auto* store = controller ? controller->GetExtension<LocalStoreExtension>() : nullptr) {
        _damaged = DamagedPlayerFiles(*store);
        // "Level" serves only to obtain a path in the store's folder; StartFresh needs that folder
        // after the store may be gone.
        _dataFolder = store->GetPath("Level").parent_path();
    }
    platform::Log::Info("Start-up failed; the reason is shown in the window");
    StartupFailureScreen& screen =
        StartupFailureScreen::Build(_engine.GetScenes().ActiveScene(), p_error, _damaged);
    _screen = &screen.GetSceneObject();
    screen.OnQuit.Add(screen, [this] { Quit(); });
    screen.OnStartFresh.Add(screen, [this] { StartFresh(); });
}

void StartupFailure::Quit() {
    _failed = true;
}

void StartupFailure::StartFresh() {
    // The renames come before anything is torn down, so when one fails the screen is still there
    // to show the note.
    for (const std::string& name : _damaged) {
        const SetAside aside = SetDamagedFileAside(_dataFolder, name);
        if (!aside.error.empty()) {
            // Nothing more is moved: the player can quit and look at the folder.
            platform::Log::Error("Player file " + name + " not set aside: " + aside.error);
            if (platform::SceneObject* object = _screen.Get()) {
                if (auto* screen = object->GetComponent<StartupFailureScreen>())
                    screen->SetNote("Could not keep " + name + " aside: " + aside.error);
            }
            return;
        }
        platform::Log::Info("Player file " + name + " kept as " + aside.copyName +
                            "; starting with a fresh one");
    }
    // The old application goes at once, so that the new one is the only root.
    if (AppController* controller = AppController::instance())
        _engine.DestroyImmediate(controller->GetSceneObject());
    if (platform::SceneObject* object = _screen.Get())
        object->Destroy();
    // Emptied before watching again: OnFailed would take a leftover screen as a reason to end the
    // run.
    _screen = {};
    _damaged.clear();
    if (_boot)
        _boot();
    // Comes last because the new controller exists only once the boot has run.
    Watch();
}

}  // namespace game
