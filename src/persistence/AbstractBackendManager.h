#pragma once
// An extension that keeps remote data objects somewhere and hands out the data provider that
// saves and loads them. The device's unique identifier names the player to the backend.
#include <functional>
#include <memory>
#include <string>

#include "app/AppExtension.h"
#include "persistence/IDataProvider.h"

namespace game {

class AbstractRemoteData;

class AbstractBackendManager : public AppExtension {
public:
    // Keeps the callbacks, takes the device identifier and its password, then runs
    // InitializeInternal, which reports the end of initialisation.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    // A new provider for p_data.
    virtual std::unique_ptr<IDataProvider> GetDataProvider(AbstractRemoteData& p_data) = 0;

    // The device's unique identifier, set by Initialize.
    std::string identifier;
    // When the player logged in; kept for backends that need it.
    double loginTime = 0.0;

protected:
    // The backend's own preparation; calls CompleteInitialization or FailInitialization.
    virtual void InitializeInternal() = 0;
    // The device's unique identifier (kept in the data folder by the local store).
    virtual std::string GetDeviceIdentifier();

    void CompleteInitialization();
    void FailInitialization(const std::string& p_error);

    // The completion callback given to Initialize.
    std::function<void()> _onInitialized;
    std::function<void(const std::string&)> _onFailed;
    // MD5 of the identifier, 32 lower-case hexadecimal digits. Never logged.
    std::string _password;
};

}  // namespace game
