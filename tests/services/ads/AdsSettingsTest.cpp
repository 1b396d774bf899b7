// The ads' settings: read from the shipped file, the private user file and the environment,
// wrong values ignored with a warning, and the application key never in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>

#include "app/SettingsService.h"
#include "platform/Log.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// Distinctive enough that finding it in a log message means the key itself was written there.
constexpr const char* kKey = "app-key-91c0ffee";

TEST(AdsSettings, DefaultsFilesAndEnvironment) {
    testing_support::TempFolder assets, data;
    platform::LogCapture log;
    // Two empty folders and an empty lookup function: Load must cope with all three and return the
    // built-in defaults.
    const ServiceSettings defaults = SettingsService::Load(assets.Path(), data.Path(), {});
    EXPECT_EQ(defaults.AdsAppKey, "");
    EXPECT_FALSE(defaults.AdsDevelopmentMode);
    EXPECT_TRUE(defaults.AdsAvailable);
    EXPECT_DOUBLE_EQ(defaults.AdSeconds, 5.0);

    // The text "no" is the wrong type for AdsAvailable, so it is refused with a warning while the
    // other two values in the same file still count.
    testing_support::WriteFile(
        assets.Path() / SettingsService::ASSET_FILE,
        std::string(R"({"AdsAppKey": ")") + kKey + R"(", "AdSeconds": 2.5, "AdsAvailable": "no"})");
    const auto user = data.Path() / SettingsService::USER_FILE;
    // This file is applied over the shipped one. A refused value leaves what was read before it,
    // so AdSeconds stays at 2.5 and does not fall back to the default 5.0.
    testing_support::WriteFile(user, R"({"AdsDevelopmentMode": true, "AdSeconds": -1})");
    ::chmod(user.c_str(), 0600);
    // The environment is the only source that validly switches AdsAvailable off, so the false
    // below shows that it was read.
    std::map<std::string, std::string> environment{{"ZD_ADS_AVAILABLE", "false"}};
    const ServiceSettings read =
        SettingsService::Load(assets.Path(), data.Path(), [&](const char* p_name) {
            auto found = environment.find(p_name);
            return found == environment.end() ? std::nullopt
                                              : std::optional<std::string>(found->second);
        });
    EXPECT_EQ(read.AdsAppKey, kKey);
    EXPECT_TRUE(read.AdsDevelopmentMode);
    EXPECT_FALSE(read.AdsAvailable);
    EXPECT_DOUBLE_EQ(read.AdSeconds, 2.5);  // the user file's -1 is refused
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "\"AdsAvailable\""));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "\"AdSeconds\""));
    for (const platform::LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.message.find(kKey), std::string::npos) << entry.message;

    // "3x" begins with a number but has a trailing letter, and "yes" is not an accepted switch
    // value; both leave the defaults standing.
    environment = {{"ZD_AD_SECONDS", "3x"}, {"ZD_ADS_DEVELOPMENT_MODE", "yes"}};
    // Cleared so that the two checks at the end can be met only by warnings from this load.
    log.Clear();
    const ServiceSettings wrong = SettingsService::Load({}, {}, [&](const char* p_name) {
        auto found = environment.find(p_name);
        return found == environment.end() ? std::nullopt
                                          : std::optional<std::string>(found->second);
    });
    EXPECT_DOUBLE_EQ(wrong.AdSeconds, 5.0);
    EXPECT_FALSE(wrong.AdsDevelopmentMode);
    EXPECT_TRUE(log.Contains("ZD_AD_SECONDS"));
    EXPECT_TRUE(log.Contains("ZD_ADS_DEVELOPMENT_MODE"));
}

}  // namespace
}  // namespace game
