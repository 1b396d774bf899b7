/*
 * Frames the start of a backend: Initialize stores both callbacks, sets the identifier, hashes the
 * password from it and only then calls InitializeInternal, which may therefore finish at once.
 * CompleteInitialization and FailInitialization end the start; each drops the other's callback, so
 * one Initialize reports one outcome.
 */
#include "persistence/AbstractBackendManager.h"

#include <utility>

#include "app/AppController.h"
#include "persistence/DeviceId.h"
#include "persistence/HashUtil.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Log.h"

namespace game {

void AbstractBackendManager::Initialize(std::function<void()> p_onComplete,
                                        std::function<void(const std::string&)> p_onFailed) {
    _onInitialized = std::move(p_onComplete);
    _onFailed = std::move(p_onFailed);
    identifier = GetDeviceIdentifier();
    _password = HashUtil::GenerateHashString(HashAlgorithm::MD5, identifier);
    InitializeInternal();
}

std::string AbstractBackendManager::GetDeviceIdentifier() {
    LocalStoreExtension* store = app() ? app()->GetExtension<LocalStoreExtension>() : nullptr;
    if (!store) {
        platform::Log::Warning(
            "Backend manager: no local store to keep the device identifier in; using one for "
            "this run only");
        return DeviceId::Generate();
    }
    return DeviceId::Get(*store);
}

void AbstractBackendManager::CompleteInitialization() {
    _onFailed = nullptr;
    // The member is emptied before the call, so a callback that starts Initialize again does not
    // lose its new callbacks.
    if (auto done = std::exchange(_onInitialized, nullptr))
        done();
}

void AbstractBackendManager::FailInitialization(const std::string& p_error) {
    _onInitialized = nullptr;
    // A failure after the outcome was reported finds no callback and is logged instead.
    if (auto failed = std::exchange(_onFailed, nullptr))
        failed(p_error);
    else
        platform::Log::Error(p_error);
}

}  // namespace game
