#pragma once
// What the platform reports about the installed application: its version text and bundle
// identifier, as a store package would carry them.
namespace platform {

struct ApplicationInfo {
    static constexpr const char* Version = "1.0.0";
    static constexpr const char* BundleIdentifier = "com.zombiedefense.game";
};

}  // namespace platform
