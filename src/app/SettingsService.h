#pragma once
// Addresses and credentials of the data services (spreadsheet downloads, remote configuration,
// definitions endpoint, event tracking), read once per engine.
//
// Public values ship in assets/Settings.json, empty, so every service is off until configured.
// Credentials never live in the repository: they come from the environment or from the user
// settings file in the data folder ("UserSettings.json"), which is ignored when anyone but its
// owner may read or write it. The environment wins over both files. No value is ever logged.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/Engine.h"

namespace game {

struct ServiceSettings {
    std::string SheetsBaseUrl;     // ZD_SHEETS_BASE_URL: the address the document id is added to
    std::string SheetsDocumentId;  // ZD_SHEETS_DOCUMENT_ID: a read key of the workbook (secret)
    std::string SheetsSheetId;     // ZD_SHEETS_SHEET_ID: the configuration sheet's numeric id
    std::string DefinitionsHost;   // ZD_DEFINITIONS_HOST: scheme and host of the backend
    std::string TrackingUrl;       // ZD_TRACKING_URL: the endpoint, ending in a slash
    std::string TrackingProject;   // ZD_TRACKING_PROJECT: the project key (empty: bundle id)
    std::string TrackingUser;      // ZD_TRACKING_USER (secret)
    std::string TrackingPassword;  // ZD_TRACKING_PASSWORD (secret)
    std::string CaFile;            // ZD_CA_FILE: CA certificates for peers (empty: the system's)
    // The player's consent to event tracking; off unless the user settings file turns it on.
    bool TrackingAllowed = false;
    // Ads: the mediation service's application key (never logged); development mode rewards
    // and closes ads at once; AdsAvailable false (or the ad's assets missing) leaves no ad to
    // show; AdSeconds is how long the desktop ad runs, in real seconds.
    std::string AdsAppKey;            // ZD_ADS_APP_KEY
    bool AdsDevelopmentMode = false;  // ZD_ADS_DEVELOPMENT_MODE (true/false)
    bool AdsAvailable = true;         // ZD_ADS_AVAILABLE (true/false)
    double AdSeconds = 5.0;           // ZD_AD_SECONDS
    // The desktop store: false makes it fail to start, so no pack can be bought.
    bool StoreAvailable = true;  // ZD_STORE_AVAILABLE (true/false)

    bool SheetsConfigured() const { return !SheetsBaseUrl.empty() && !SheetsDocumentId.empty(); }
    bool TrackingConfigured() const { return !TrackingUrl.empty(); }
};

class SettingsService : public platform::EngineService {
public:
    static constexpr const char* ASSET_FILE = "Settings.json";
    static constexpr const char* USER_FILE = "UserSettings.json";

    // A variable's value, or null when it is not set.
    using Environment = std::function<std::optional<std::string>(const char* p_name)>;

    // Reads the engine's assets and data folders and the process environment.
    explicit SettingsService(platform::Engine& p_engine);
    // Fixed values (tests, tools); the CA file still reaches the HTTP service.
    SettingsService(platform::Engine& p_engine, ServiceSettings p_values);

    const ServiceSettings& Get() const { return _values; }

    // The settings file of p_assetsRoot, then the user file of p_dataFolder, then p_environment.
    // Problems (unreadable JSON, a secret in the shipped file, a user file others can read) are
    // logged without any value and leave the setting as it was.
    static ServiceSettings Load(const std::filesystem::path& p_assetsRoot,
                                const std::filesystem::path& p_dataFolder,
                                const Environment& p_environment);
    static std::optional<std::string> ProcessEnvironment(const char* p_name);

    // Records the player's consent in the user settings file (made private, other keys kept);
    // false, with an error logged, when it cannot be written.
    bool SetTrackingAllowed(bool p_allowed);

private:
    platform::Engine& _engine;
    ServiceSettings _values;
};

}  // namespace game
