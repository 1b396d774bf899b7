/*
 * Connects fetched settings with the object that receives them, whichever arrives first. The
 * snapshot is kept apart from the object, so an object supplied after the fetch is still filled by
 * BindData.
 */
#include "definitions/AbstractRemoteConfig.h"

#include "platform/Log.h"

namespace game {

void AbstractRemoteConfig::Initialize(std::function<void()> p_onComplete,
                                      std::function<void(const std::string&)> p_onFailed) {
    // An object already set by BindData is kept; the type name is looked up only without one.
    if (!_data && !_dataType.empty()) {
        auto it = _dataTypes.find(_dataType);
        if (it != _dataTypes.end()) {
            _data = it->second();
        } else {
            platform::Log::Warning("Remote config: no configuration data class named \"" +
                                   _dataType + "\"; the values are kept unbound");
        }
    }
    Fetch(std::move(p_onComplete), std::move(p_onFailed));
}

void AbstractRemoteConfig::BindData(std::shared_ptr<AbstractData> p_data) {
    _data = std::move(p_data);
    // Binds even when autoBindOnFetch is off, since that flag governs StoreSnapshot alone.
    if (_data && _snapshot)
        _data->BindFromSnapshot(*_snapshot);
}

void AbstractRemoteConfig::StoreSnapshot(Snapshot p_snapshot) {
    _snapshot = std::move(p_snapshot);
    if (_data && autoBindOnFetch)
        _data->BindFromSnapshot(*_snapshot);
}

}  // namespace game
