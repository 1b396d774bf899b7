/*
 * Builds the service settings in layers and saves the player's tracking choice. Load starts from
 * the defaults in ServiceSettings, applies the shipped file, then the user file, then the
 * environment, and each layer overwrites only the fields it validly names. Two tables tie a
 * setting's file name and variable to its field, so the file and environment passes share them.
 * SetTrackingAllowed rewrites the user file through a temporary one and changes the values in
 * memory only after that has succeeded.
 */
#include "app/SettingsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/http/HttpService.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

struct Key {
    const char* name;  // in the settings files
    const char* variable;
    // A pointer to member lets one loop write whichever field the row names, through
    // values.*(key.member).
    std::string ServiceSettings::*member;
    bool secret;  // never read from the shipped file
};

// A new text setting needs only its field and a row here: Apply and the environment loop in Load
// both work from this table.
constexpr Key kKeys[] = {
    {"SheetsBaseUrl", "ZD_SHEETS_BASE_URL", &ServiceSettings::SheetsBaseUrl, false},
    {"SheetsDocumentId", "ZD_SHEETS_DOCUMENT_ID", &ServiceSettings::SheetsDocumentId, true},
    {"SheetsSheetId", "ZD_SHEETS_SHEET_ID", &ServiceSettings::SheetsSheetId, false},
    {"DefinitionsHost", "ZD_DEFINITIONS_HOST", &ServiceSettings::DefinitionsHost, false},
    {"TrackingUrl", "ZD_TRACKING_URL", &ServiceSettings::TrackingUrl, false},
    {"TrackingProject", "ZD_TRACKING_PROJECT", &ServiceSettings::TrackingProject, false},
    {"TrackingUser", "ZD_TRACKING_USER", &ServiceSettings::TrackingUser, true},
    {"TrackingPassword", "ZD_TRACKING_PASSWORD", &ServiceSettings::TrackingPassword, true},
    {"CaFile", "ZD_CA_FILE", &ServiceSettings::CaFile, false},
    {"AdsAppKey", "ZD_ADS_APP_KEY", &ServiceSettings::AdsAppKey, false},
};
// Settings that are switches; the environment gives them as "true" or "false".
struct Switch {
    const char* name;
    const char* variable;
    bool ServiceSettings::*member;
};
constexpr Switch kSwitches[] = {
    {"AdsDevelopmentMode", "ZD_ADS_DEVELOPMENT_MODE", &ServiceSettings::AdsDevelopmentMode},
    {"AdsAvailable", "ZD_ADS_AVAILABLE", &ServiceSettings::AdsAvailable},
    {"StoreAvailable", "ZD_STORE_AVAILABLE", &ServiceSettings::StoreAvailable},
};
constexpr const char* kAdSeconds = "AdSeconds";
constexpr const char* kAdSecondsVariable = "ZD_AD_SECONDS";
constexpr double kMaxAdSeconds = 600.0;

const Switch* FindSwitch(const std::string& p_name) {
    for (const Switch& key : kSwitches) {
        if (p_name == key.name)
            return &key;
    }
    return nullptr;
}

// A length of ad in seconds: a number from 0 to ten minutes.
bool ValidAdSeconds(double p_seconds) {
    // NaN fails both comparisons, so it is refused along with negative and overlong values.
    return p_seconds >= 0.0 && p_seconds <= kMaxAdSeconds;
}
constexpr const char* kTrackingAllowed = "TrackingAllowed";
// That is 65536 bytes; a file of exactly this size is still read.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

const Key* FindKey(const std::string& p_name) {
    for (const Key& key : kKeys) {
        if (p_name == key.name)
            return &key;
    }
    return nullptr;
}

// The file's JSON object; null (with a warning) when it is absent, too big or not an object.
std::optional<Json> ReadObject(const std::filesystem::path& p_path) {
    std::error_code ec;
    // An absent file is a normal case and gives null without a warning.
    if (!std::filesystem::exists(p_path, ec))
        return std::nullopt;
    // The size is checked before anything is read, so a huge file is never pulled into memory. The
    // ec test also refuses a file whose size cannot be determined.
    if (!std::filesystem::is_regular_file(p_path, ec) ||
        std::filesystem::file_size(p_path, ec) > kMaxFileBytes || ec) {
        platform::Log::Warning("Settings: " + p_path.string() +
                               " is not a settings file (not a small regular file); ignored");
        return std::nullopt;
    }
    std::ifstream in(p_path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The false argument turns exceptions off: malformed text gives a discarded value, which the
    // next test catches.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        platform::Log::Warning("Settings: " + p_path.string() +
                               " is not a JSON object of settings; ignored");
        return std::nullopt;
    }
    return json;
}

// Only the owner may read or write a file that holds credentials.
bool IsPrivate(const std::filesystem::path& p_path) {
    struct stat info {};
    // A file that cannot be examined counts as not private.
    if (::stat(p_path.c_str(), &info) != 0)
        return false;
    // The mask 077 covers all permission bits of group and others. Mode 0600 leaves 0 and passes;
    // mode 0644 leaves 044 and is refused.
    return (info.st_mode & 077) == 0;
}

// Copies the valid entries of one file into p_out. A refused entry is logged by name, without its
// value, and skipped, so the field keeps what an earlier layer gave it and the remaining entries
// are still applied.
void Apply(const Json& p_json, const std::filesystem::path& p_path, bool p_userFile,
           ServiceSettings& p_out) {
    const std::string file = p_path.filename().string();
    for (const auto& [name, value] : p_json.items()) {
        if (name == kTrackingAllowed) {
            // Consent can come only from the player's own file: the shipped file is refused here,
            // and Load reads no environment variable for it.
            if (!p_userFile) {
                platform::Log::Warning("Settings: \"" + name + "\" is the player's choice and " +
                                       "is only read from " + SettingsService::USER_FILE +
                                       "; ignored");
            } else if (!value.is_boolean()) {
                platform::Log::Warning("Settings: \"" + name + "\" in " + file +
                                       " must be true or false; ignored");
            } else {
                p_out.TrackingAllowed = value.get<bool>();
            }
            continue;
        }
        if (const Switch* key = FindSwitch(name)) {
            if (value.is_boolean())
                p_out.*(key->member) = value.get<bool>();
            else
                platform::Log::Warning("Settings: \"" + name + "\" in " + file +
                                       " must be true or false; ignored");
            continue;
        }
        if (name == kAdSeconds) {
            if (value.is_number() && ValidAdSeconds(value.get<double>()))
                p_out.AdSeconds = value.get<double>();
            else
                platform::Log::Warning("Settings: \"" + name + "\" in " + file +
                                       " must be a number of seconds from 0 to 600; ignored");
            continue;
        }
        const Key* key = FindKey(name);
        if (!key) {
            // The name comes from the file and could be very long, so at most 40 characters of it
            // reach the log.
            platform::Log::Warning("Settings: unknown setting \"" + name.substr(0, 40) + "\" in " +
                                   file + "; ignored");
            continue;
        }
        // This test comes before the type check, so a secret in the shipped file is refused
        // whatever its type, and the message tells where it belongs.
        if (key->secret && !p_userFile) {
            platform::Log::Warning("Settings: \"" + name + "\" is a secret and is not read from " +
                                   file + "; set " + key->variable + " or put it in " +
                                   SettingsService::USER_FILE + " in the data folder");
            continue;
        }
        if (!value.is_string()) {
            platform::Log::Warning("Settings: \"" + name + "\" in " + file +
                                   " must be a text; ignored");
            continue;
        }
        p_out.*(key->member) = value.get<std::string>();
    }
}

}  // namespace

SettingsService::SettingsService(platform::Engine& p_engine)
    : SettingsService(p_engine, Load(p_engine.GetResources().AssetsRoot(), p_engine.DataFolder(),
                                     &SettingsService::ProcessEnvironment)) {}

SettingsService::SettingsService(platform::Engine& p_engine, ServiceSettings p_values)
    : _engine(p_engine), _values(std::move(p_values)) {
    // With an empty CaFile the HTTP service is left untouched.
    if (!_values.CaFile.empty())
        _engine.Service<platform::HttpService>().SetCaFile(_values.CaFile);
}

ServiceSettings SettingsService::Load(const std::filesystem::path& p_assetsRoot,
                                      const std::filesystem::path& p_dataFolder,
                                      const Environment& p_environment) {
    ServiceSettings values;
    // An empty folder path skips its layer, so a caller can load from any subset of the sources.
    if (!p_assetsRoot.empty()) {
        const std::filesystem::path shipped = p_assetsRoot / ASSET_FILE;
        if (auto json = ReadObject(shipped))
            Apply(*json, shipped, false, values);
    }
    if (!p_dataFolder.empty()) {
        const std::filesystem::path user = p_dataFolder / USER_FILE;
        std::error_code ec;
        // Existence is tested first because IsPrivate is also false for a missing file, which
        // would otherwise be reported as readable by others. A file that is not private is ignored
        // whole, not just its secrets.
        if (std::filesystem::exists(user, ec) && !IsPrivate(user)) {
            platform::Log::Warning("Settings: " + user.string() +
                                   " can be read or changed by other users; ignored. Make it "
                                   "private: chmod 600 " +
                                   user.string());
        } else if (auto json = ReadObject(user)) {
            Apply(*json, user, true, values);
        }
    }
    if (p_environment) {
        for (const Key& key : kKeys) {
            // A variable that is set but empty still counts: it replaces a file's value with an
            // empty text. Secrets are accepted here, since the secret flag restricts only the
            // shipped file.
            if (std::optional<std::string> value = p_environment(key.variable))
                values.*(key.member) = std::move(*value);
        }
        for (const Switch& key : kSwitches) {
            if (std::optional<std::string> value = p_environment(key.variable)) {
                // Only these exact spellings count: "TRUE" or "1" is warned about and leaves the
                // value from the files in place.
                if (*value == "true" || *value == "false")
                    values.*(key.member) = *value == "true";
                else
                    platform::Log::Warning(std::string("Settings: ") + key.variable +
                                           " must be true or false; ignored");
            }
        }
        if (std::optional<std::string> value = p_environment(kAdSecondsVariable)) {
            char* end = nullptr;
            const double seconds = std::strtod(value->c_str(), &end);
            // The whole text must be a number: "7.5" is accepted, while "7s" stops at the "s" and
            // is refused. Empty text needs its own test, because strtod returns 0 for it with end
            // already at the terminator.
            if (!value->empty() && end && *end == '\0' && ValidAdSeconds(seconds))
                values.AdSeconds = seconds;
            else
                platform::Log::Warning(std::string("Settings: ") + kAdSecondsVariable +
                                       " must be a number of seconds from 0 to 600; ignored");
        }
    }
    return values;
}

std::optional<std::string> SettingsService::ProcessEnvironment(const char* p_name) {
    // The text is copied because a later change to the environment may invalidate the pointer from
    // getenv.
    if (const char* value = std::getenv(p_name))
        return std::string(value);
    return std::nullopt;
}

// Works on the file as it is now rather than on _values, so settings that came from the shipped
// file or the environment are not written into the user file.
bool SettingsService::SetTrackingAllowed(bool p_allowed) {
    const std::filesystem::path folder = _engine.DataFolder();
    const std::filesystem::path path = folder / USER_FILE;
    Json json = Json::object();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // Rewriting a file we could not read, or one others can read, would lose or spread
        // what the player put there.
        std::optional<Json> existing = IsPrivate(path) ? ReadObject(path) : std::nullopt;
        if (!existing) {
            platform::Log::Error("Settings: " + path.string() +
                                 " is not a private JSON object; the tracking choice is not saved");
            return false;
        }
        // Starting from the existing object keeps the player's other settings, and ordered_json
        // keeps them in their order.
        json = std::move(*existing);
    }
    json[kTrackingAllowed] = p_allowed;
    const std::string text = json.dump(2) + "\n";
    // The temporary file sits in the same folder so that rename can replace the target in one
    // step; a failure before that leaves the old settings intact.
    const std::filesystem::path temporary = folder / (std::string(USER_FILE) + ".tmp");
    // O_NOFOLLOW makes the open fail if the temporary name is a symbolic link, so the text is not
    // written through it to another file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    bool written = fd >= 0;
    if (written) {
        // The mode given to open applies only when the file is created, so fchmod also narrows a
        // leftover temporary file before any text goes in. A short write counts as failure, and
        // fsync pushes the data out before the rename makes it the live file.
        written = ::fchmod(fd, 0600) == 0 &&
                  ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
        // close stands first in the condition so that the descriptor is released even when writing
        // failed.
        written = ::close(fd) == 0 && written;
    }
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(temporary, ec);
        platform::Log::Error("Settings: could not write " + path.string());
        return false;
    }
    // Reached only after the rename, so Get() does not report a choice that was not saved.
    _values.TrackingAllowed = p_allowed;
    return true;
}

}  // namespace game
