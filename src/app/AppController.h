#pragma once
// The entry of the game: registers the extensions below it, orders them by their declared
// dependencies and initialises them one per frame, then raises OnInitialized (or OnFailed).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/AppExtension.h"
#include "app/SingletonComponent.h"
#include "platform/Event.h"
#include "platform/Handle.h"

namespace platform {
struct ClassInfo;
class ClassRegistry;
}  // namespace platform

namespace game {

template <class T>
class SequenceRunner;

class AppController : public SingletonComponent<AppController> {
public:
    AppController();
    ~AppController() override;

    // Raised once when an extension reports failure; the text is its error.
    platform::Event<AppController, const std::string&> OnFailed;
    // Initialisation progress in [0, 1], after each extension that completes.
    platform::Event<AppController, float> OnProgress;
    // Raised once when every extension has completed.
    platform::Event<AppController> OnInitialized;

    // Registration: the extensions of the active part of this object's subtree.
    void Awake() override;
    // Initialisation: ordering and the one-per-frame run.
    void Start() override;

    // The extension whose class is exactly T, else the first registered one derived from T,
    // else null.
    template <class T>
    T* GetExtension() const {
        for (const auto& [type, ext] : _extensions) {
            if (type == typeid(T))
                return dynamic_cast<T*>(ext.Get());
        }
        for (const auto& [type, ext] : _extensions) {
            if (auto* t = dynamic_cast<T*>(ext.Get()))
                return t;
        }
        return nullptr;
    }
    // The same with the class given at run time (through the class registry).
    AppExtension* GetExtension(const platform::ClassInfo& p_type) const;

    // Registered extensions in registration order (exact class, extension).
    const std::vector<std::pair<std::type_index, platform::Handle<AppExtension>>>& Extensions()
        const {
        return _extensions;
    }

    // The extensions in the order they are initialised (computed anew at each call).
    std::vector<AppExtension*> SortedExtensions() const;

private:
    std::vector<AppExtension*> ActiveExtensions() const;
    std::vector<AppExtension*> BuildChain(AppExtension* p_extension,
                                          const std::vector<AppExtension*>& p_skip,
                                          std::vector<AppExtension*>& p_path,
                                          const std::vector<AppExtension*>& p_active) const;
    void HandleFailed(const std::string& p_error);

    // Insertion-ordered map from an extension's exact class to the extension.
    std::vector<std::pair<std::type_index, platform::Handle<AppExtension>>> _extensions;
    std::vector<std::function<void(std::function<void()>, std::function<void(const std::string&)>)>>
        _steps;  // consumed by the runner as extensions complete
    std::unique_ptr<SequenceRunner<AppController>> _runner;
};

}  // namespace game
