#pragma once
// The device's unique identifier: 32 random hexadecimal digits made on first use and kept in
// the data folder, so that it stays the same from run to run.
#include <string>

namespace game {

class LocalStoreExtension;

class DeviceId {
public:
    static constexpr const char* FILE_NAME = "DeviceId";

    // The kept identifier, made and saved when there is none yet (or what is there is not one).
    static std::string Get(LocalStoreExtension& p_store);
    // A new identifier.
    static std::string Generate();
    static bool IsValid(const std::string& p_id);
};

}  // namespace game
