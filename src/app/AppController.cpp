/*
 * Gathers the app extensions below its scene object, offers them by type and initialises them in
 * sequence with dependencies first. Awake fills the list that GetExtension searches, so lookups
 * find nothing before it. Start reads the hierarchy again, orders the extensions through
 * SortedExtensions and BuildChain, and gives a SequenceRunner one step for each. The runner's
 * progress, completion and failure are passed on through the controller's own events.
 */
#include "app/AppController.h"

#include <algorithm>

#include "app/ExtensionDependencyAttribute.h"
#include "app/SequenceRunner.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace game {
namespace {

bool Has(const std::vector<AppExtension*>& p_list, const AppExtension* p_extension) {
    return std::find(p_list.begin(), p_list.end(), p_extension) != p_list.end();
}

}  // namespace

AppController::AppController() = default;
// Destroying _runner needs the full SequenceRunner type, so the destructor belongs where that
// header is included.
AppController::~AppController() = default;

// Searches afresh on each call, so Awake and Start may see different sets if the hierarchy changes
// between them.
std::vector<AppExtension*> AppController::ActiveExtensions() const {
    // Depth-first in hierarchy order; inactive objects and their subtrees are skipped.
    return GetSceneObject().GetComponentsInChildren<AppExtension>();
}

void AppController::Awake() {
    SingletonComponent<AppController>::Awake();
    _extensions.clear();
    const auto& classes = GetEngine().Service<platform::ClassRegistry>();
    for (AppExtension* extension : ActiveExtensions()) {
        // typeid of the dereferenced pointer gives the concrete class, not AppExtension.
        const std::type_index type = typeid(*extension);
        const bool known = std::any_of(_extensions.begin(), _extensions.end(),
                                       [&](const auto& p_entry) { return p_entry.first == type; });
        // The first of a type in hierarchy order wins the lookup. A duplicate is only left out of
        // this list; Start still initialises it.
        if (known) {
            platform::Log::Warning("Duplicate extension type " + classes.FullNameOf(type));
            continue;
        }
        _extensions.emplace_back(type, platform::Handle<AppExtension>(extension));
    }
}

// An exact type match beats a derived one, even one listed earlier, hence two passes. An exact
// entry whose extension is gone returns null without trying derived types.
AppExtension* AppController::GetExtension(const platform::ClassInfo& p_type) const {
    const auto& classes = GetEngine().Service<platform::ClassRegistry>();
    for (const auto& [type, ext] : _extensions) {
        if (type == p_type.type)
            return ext.Get();
    }
    for (const auto& [type, ext] : _extensions) {
        if (AppExtension* e = ext.Get(); e && classes.IsInstance(*e, p_type.type))
            return e;
    }
    return nullptr;
}

// Returns p_extension preceded by everything it depends on, directly or not. If A needs B and B
// needs C, the result is C, B, A. p_skip holds extensions already placed, which yield an empty
// chain; p_path holds those whose dependencies are being walked now.
std::vector<AppExtension*> AppController::BuildChain(
    AppExtension* p_extension, const std::vector<AppExtension*>& p_skip,
    std::vector<AppExtension*>& p_path, const std::vector<AppExtension*>& p_active) const {
    if (Has(p_skip, p_extension))
        return {};
    const auto& classes = GetEngine().Service<platform::ClassRegistry>();
    const std::type_index type = typeid(*p_extension);
    std::vector<AppExtension*> chain{p_extension};
    p_path.push_back(p_extension);
    for (const ExtensionDependencyAttribute& declaration :
         ExtensionDependencyAttribute::Of(classes, type)) {
        const std::type_index dependency = declaration.dependency();
        AppExtension* found = nullptr;
        for (AppExtension* candidate : p_active) {
            if (classes.IsInstance(*candidate, dependency)) {
                found = candidate;
                break;
            }
        }
        // A missing dependency only warns; the extension keeps its place and is still initialised.
        if (!found) {
            platform::Log::Warning("Dependency " + classes.FullNameOf(dependency) +
                                   " required by " + classes.FullNameOf(type) + " not found.");
            continue;
        }
        // A dependency already on the walk's path is not walked again.
        std::vector<AppExtension*> dependencyChain =
            Has(p_path, found) ? std::vector<AppExtension*>{found}
                               : BuildChain(found, p_skip, p_path, p_active);
        // With A needing B and B needing A, B's chain comes back as A, B; finding A in it reveals
        // the cycle. It is logged, not broken off: the chain becomes A, B, A.
        if (Has(dependencyChain, p_extension))
            platform::Log::Error("Cycled dependencies found on " + classes.FullNameOf(type));
        // Each dependency goes in front of those declared before it, so A needing B, then C, gives
        // C, B, A.
        chain.insert(chain.begin(), dependencyChain.begin(), dependencyChain.end());
    }
    p_path.pop_back();
    return chain;
}

std::vector<AppExtension*> AppController::SortedExtensions() const {
    const std::vector<AppExtension*> active = ActiveExtensions();
    std::vector<AppExtension*> sorted;
    for (AppExtension* extension : active) {
        if (Has(sorted, extension))
            continue;
        std::vector<AppExtension*> path;
        // A chain can repeat an extension that two others share, or one in a cycle; only its first
        // place counts. The chain is complete before sorted grows, so BuildChain never sees its
        // skip list change.
        for (AppExtension* e : BuildChain(extension, sorted, path, active)) {
            if (!Has(sorted, e))
                sorted.push_back(e);
        }
    }
    return sorted;
}

void AppController::Start() {
    platform::Log::Info("Initializing AppController. ");
    _steps.clear();
    for (AppExtension* extension : SortedExtensions()) {
        // The step keeps a handle because the extension may be destroyed before its turn comes.
        platform::Handle<AppExtension> handle(extension);
        _steps.push_back([handle](std::function<void()> p_onComplete,
                                  std::function<void(const std::string&)> p_onFailed) {
            AppExtension* e = handle.Get();
            if (!e) {
                // Destroyed while waiting for its turn: nothing left to initialise.
                platform::Log::Warning("Extension destroyed before its initialization");
                // Reporting completion lets the sequence move on to the next extension.
                p_onComplete();
                return;
            }
            e->Initialize(std::move(p_onComplete), std::move(p_onFailed));
        });
    }
    _runner = std::make_unique<SequenceRunner<AppController>>(_steps, false, true, false);
    // Handlers are attached before Run, so a step that finishes or fails at once is still heard.
    _runner->OnProgress.Add(*this, [this](float p_progress) { OnProgress.Raise(p_progress); });
    _runner->OnComplete.Add(*this, [this] { OnInitialized.Raise(); });
    _runner->OnFailed.Add(*this, [this](const std::string& p_error) { HandleFailed(p_error); });
    _runner->Run();
}

void AppController::HandleFailed(const std::string& p_error) {
    platform::Log::Warning("Initialization failed: " + p_error);
    OnFailed.Raise(p_error);
}

}  // namespace game
