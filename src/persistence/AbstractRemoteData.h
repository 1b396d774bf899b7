#pragma once
// A data object with a storage key that saves and loads itself through the backend's data
// provider. The key is the object's own reference when set, else its class's ReferencePath:
//
//   class Progress : public ReflectedData<Progress, AbstractRemoteData> {
//   public:
//       static constexpr ReferencePath<Progress> referencePath{"Progress"};
//       int level = 1;
//       static constexpr auto Fields() { ... }
//   };
#include <functional>
#include <memory>
#include <string>

#include "persistence/AbstractData.h"

namespace game {

class IDataProvider;

class AbstractRemoteData : public AbstractData {
public:
    AbstractRemoteData();
    ~AbstractRemoteData() override;
    AbstractRemoteData(const AbstractRemoteData&) = delete;
    AbstractRemoteData& operator=(const AbstractRemoteData&) = delete;

    // The storage key: the reference when it is not blank; otherwise the class's ReferencePath
    // (kept as the reference from then on); empty when the class declares none.
    const std::string& reference();
    void SetReference(std::string p_reference) { _reference = std::move(p_reference); }

    // Create the provider on first use, then hand the object to it. Without a key or without a
    // backend a warning is logged and neither callback is called.
    void Save(std::function<void()> p_onComplete = {},
              std::function<void(const std::string&)> p_onFailed = {});
    void Load(std::function<void()> p_onComplete = {},
              std::function<void(const std::string&)> p_onFailed = {});

private:
    // The provider, created on first use; null (with its warning) when none can be.
    std::shared_ptr<IDataProvider> Provider();

    std::shared_ptr<IDataProvider> _dataProvider;
    std::string _reference;
};

}  // namespace game
