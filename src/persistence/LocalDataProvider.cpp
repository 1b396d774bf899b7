/*
 * Finds the registered backend on every call, passes the object to its Save or Load and turns the
 * returned bool into a callback. All of this happens on the calling thread, so the callback has
 * run before Save or Load returns.
 */
#include "persistence/LocalDataProvider.h"

#include "app/AppController.h"
#include "persistence/LocalBackendManager.h"
#include "platform/Log.h"

namespace game {
namespace {

void Finish(bool p_done, const std::string& p_error, const std::function<void()>& p_onComplete,
            const std::function<void(const std::string&)>& p_onFailed) {
    if (p_done) {
        if (p_onComplete)
            p_onComplete();
    } else if (p_onFailed) {
        p_onFailed(p_error);
    }
}

}  // namespace

LocalBackendManager* LocalDataProvider::Backend(std::string& p_error) const {
    AbstractBackendManager* backend =
        app() ? app()->GetExtension<AbstractBackendManager>() : nullptr;
    // A dynamic_cast of null gives null, so one test covers both a missing backend and one of
    // another type; the pointer from before the cast tells which message fits.
    auto* local = dynamic_cast<LocalBackendManager*>(backend);
    if (!local) {
        p_error = backend ? "LocalDataProvider: the backend manager is not a LocalBackendManager"
                          : "LocalDataProvider: no backend manager extension is registered";
        platform::Log::Error(p_error);
    }
    return local;
}

void LocalDataProvider::Save(AbstractRemoteData& pRemoteData, std::function<void()> p_onComplete,
                             std::function<void(const std::string&)> p_onFailed) {
    std::string error;
    LocalBackendManager* backend = Backend(error);
    // With no backend the call is skipped, and error still holds the message Backend set.
    const bool done = backend && backend->Save(pRemoteData, &error);
    Finish(done, error, p_onComplete, p_onFailed);
}

void LocalDataProvider::Load(AbstractRemoteData& pRemoteData, std::function<void()> p_onComplete,
                             std::function<void(const std::string&)> p_onFailed) {
    std::string error;
    LocalBackendManager* backend = Backend(error);
    const bool done = backend && backend->Load(pRemoteData, &error);
    Finish(done, error, p_onComplete, p_onFailed);
}

}  // namespace game
