#pragma once
// A remote configuration: an extension that fetches key/value settings from outside the game
// when it initialises, keeps them as a snapshot and binds them into a configuration data
// object. Initialisation completes once the values are fetched and fails when they cannot be.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/AppExtension.h"
#include "persistence/AbstractData.h"

namespace game {

class AbstractRemoteConfig : public AppExtension {
public:
    using Snapshot = AbstractData::Snapshot;

    // Prepares data (a new object of the class named by the data type, when there is none
    // yet), then fetches.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;
    // Fetches, parses and binds; calls exactly one of the callbacks.
    virtual void Fetch(std::function<void()> p_onComplete,
                       std::function<void(const std::string&)> p_onFailed) = 0;

    // Makes p_data the configuration object and binds the kept snapshot into it at once.
    void BindData(std::shared_ptr<AbstractData> p_data);

    AbstractData* data() const { return _data.get(); }
    // The last fetched values; null before the first fetch.
    const std::optional<Snapshot>& snapshot() const { return _snapshot; }

    // The class the configuration is made of, by name (empty: none). Names are those given to
    // RegisterDataType: C++ cannot make an object from a class name on its own.
    void SetDataType(std::string p_dataType) { _dataType = std::move(p_dataType); }
    template <class T>
    void RegisterDataType(const std::string& p_name) {
        _dataTypes[p_name] = [] { return std::make_shared<T>(); };
    }

    bool autoBindOnFetch = true;

protected:
    // Keeps the fetched values and, with automatic binding, binds them into data.
    void StoreSnapshot(Snapshot p_snapshot);

    std::function<void()> _onSuccess;  // not used
    std::string _dataType;
    std::shared_ptr<AbstractData> _data;
    std::optional<Snapshot> _snapshot;

private:
    std::map<std::string, std::function<std::shared_ptr<AbstractData>()>> _dataTypes;
};

}  // namespace game
