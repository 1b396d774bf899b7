#pragma once
// The data provider of the local backend: hands each save and load to the registered
// LocalBackendManager.
#include "app/InjectableBehaviour.h"
#include "persistence/IDataProvider.h"

namespace game {

class AppController;
class LocalBackendManager;

class LocalDataProvider : public IDataProvider, public Injectable<AppController> {
public:
    void Save(AbstractRemoteData& pRemoteData, std::function<void()> p_onComplete,
              std::function<void(const std::string&)> p_onFailed) override;
    void Load(AbstractRemoteData& pRemoteData, std::function<void()> p_onComplete,
              std::function<void(const std::string&)> p_onFailed) override;

private:
    // The backend, or null with p_error set.
    LocalBackendManager* Backend(std::string& p_error) const;
};

}  // namespace game
