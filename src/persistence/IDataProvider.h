#pragma once
// Saves and loads remote data objects for a backend.
#include <functional>
#include <string>

namespace game {

class AbstractRemoteData;

class IDataProvider {
public:
    virtual ~IDataProvider() = default;

    // Stores the object's snapshot under its reference; then exactly one of the callbacks
    // (either may be empty).
    virtual void Save(AbstractRemoteData& pRemoteData, std::function<void()> p_onComplete,
                      std::function<void(const std::string&)> p_onFailed) = 0;
    // Binds the snapshot stored under the object's reference into it; then exactly one of the
    // callbacks (either may be empty).
    virtual void Load(AbstractRemoteData& pRemoteData, std::function<void()> p_onComplete,
                      std::function<void(const std::string&)> p_onFailed) = 0;
};

}  // namespace game
