// Service settings: the shipped file, the user file in the data folder and the environment, in
// that order of strength; secrets never from the shipped file, a user file others can read
// ignored, and no value in any log line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/SettingsService.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using platform::LogLevel;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Gives each test its own asset and data folders and a map in place of the process environment, so
// nothing set on the machine running the tests can change a result.
class SettingsServiceTest : public ::testing::Test {
protected:
    SettingsService::Environment Env() {
        // The map is searched at each call, so a test may replace its contents between loads. A
        // missing name gives nullopt, which is distinct from a variable that is set but empty.
        return [this](const char* p_name) -> std::optional<std::string> {
            auto it = environment.find(p_name);
            if (it == environment.end())
                return std::nullopt;
            return it->second;
        };
    }
    // The default mode lets the owner alone read and write, which the loader demands. It is set
    // explicitly after writing because the process's umask affects new files, and rewriting an
    // existing file keeps its old mode.
    void WriteUser(const std::string& p_text, mode_t p_mode = 0600) {
        const auto path = data.Path() / SettingsService::USER_FILE;
        WriteFile(path, p_text);
        ::chmod(path.c_str(), p_mode);
    }
    ServiceSettings Load() { return SettingsService::Load(assets.Path(), data.Path(), Env()); }
    // Searches every captured message for each value as a substring, so a value quoted inside a
    // longer text is found too.
    void ExpectNoValueInLog(const std::vector<std::string>& p_values) {
        for (const auto& entry : log.Entries()) {
            for (const auto& value : p_values)
                EXPECT_EQ(entry.message.find(value), std::string::npos) << entry.message;
        }
    }

    platform::LogCapture log;
    TempFolder assets;
    TempFolder data;
    std::map<std::string, std::string> environment;
};

TEST_F(SettingsServiceTest, TheShippedSettingsLeaveEveryServiceOff) {
    // Reads the real shipped assets rather than the temporary folder; the null lookup stands for
    // no environment at all.
    const ServiceSettings shipped = SettingsService::Load(ZD_SOURCE_ASSETS, data.Path(), nullptr);
    EXPECT_FALSE(shipped.SheetsConfigured());
    EXPECT_FALSE(shipped.TrackingConfigured());
    EXPECT_TRUE(shipped.DefinitionsHost.empty());
    EXPECT_TRUE(shipped.CaFile.empty());
    EXPECT_EQ(shipped.SheetsSheetId, "0");
    EXPECT_FALSE(shipped.TrackingAllowed);
    // The message after the stream operator is evaluated only when the expectation fails, so front
    // is not called on an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

TEST_F(SettingsServiceTest, TheEnvironmentWinsOverTheUserFileWhichWinsOverTheShippedOne) {
    // The layers overlap on purpose: SheetsBaseUrl is set here alone, TrackingUrl is replaced by
    // the user file, and the sheet id "0" by the environment's "7".
    WriteFile(assets.Path() / SettingsService::ASSET_FILE,
              R"({"SheetsBaseUrl": "https://shipped/", "TrackingUrl": "https://shipped-dwh/",
                  "TrackingProject": "shipped", "SheetsSheetId": "0"})");
    WriteUser(R"({"TrackingUrl": "https://user-dwh/", "TrackingUser": "user-name",
                  "TrackingPassword": "user-password", "SheetsDocumentId": "user-doc",
                  "TrackingAllowed": true})");
    environment = {{"ZD_TRACKING_PASSWORD", "env-password"},
                   {"ZD_SHEETS_SHEET_ID", "7"},
                   {"ZD_CA_FILE", "/tmp/ca.pem"},
                   {"ZD_TRACKING_PROJECT", ""}};
    const ServiceSettings s = Load();
    EXPECT_EQ(s.SheetsBaseUrl, "https://shipped/");
    EXPECT_EQ(s.TrackingUrl, "https://user-dwh/");
    EXPECT_EQ(s.TrackingUser, "user-name");
    EXPECT_EQ(s.TrackingPassword, "env-password");
    EXPECT_EQ(s.SheetsDocumentId, "user-doc");
    EXPECT_EQ(s.SheetsSheetId, "7");
    EXPECT_EQ(s.CaFile, "/tmp/ca.pem");
    EXPECT_EQ(s.TrackingProject, "") << "a variable that is set wins even when empty";
    EXPECT_TRUE(s.TrackingAllowed);
    EXPECT_TRUE(log.Entries().empty());

    // Every one of the nine variables reaches its setting.
    environment = {
        {"ZD_SHEETS_BASE_URL", "a"},  {"ZD_SHEETS_DOCUMENT_ID", "b"}, {"ZD_SHEETS_SHEET_ID", "c"},
        {"ZD_DEFINITIONS_HOST", "d"}, {"ZD_TRACKING_URL", "e"},       {"ZD_TRACKING_PROJECT", "f"},
        {"ZD_TRACKING_USER", "g"},    {"ZD_TRACKING_PASSWORD", "h"},  {"ZD_CA_FILE", "i"}};
    const ServiceSettings e = Load();
    // Each variable holds its own letter and the settings are joined in a fixed order, so two
    // swapped names or a missed one would change the string.
    EXPECT_EQ(e.SheetsBaseUrl + e.SheetsDocumentId + e.SheetsSheetId + e.DefinitionsHost +
                  e.TrackingUrl + e.TrackingProject + e.TrackingUser + e.TrackingPassword +
                  e.CaFile,
              "abcdefghi");
}

TEST_F(SettingsServiceTest, SecretsAndTheConsentAreNeverTakenFromTheShippedFile) {
    WriteFile(assets.Path() / SettingsService::ASSET_FILE,
              R"({"TrackingUser": "shipped-user", "TrackingPassword": "shipped-password",
                  "SheetsDocumentId": "shipped-doc", "TrackingAllowed": true})");
    // There is no user file and no variable here, so whatever turned up in these settings could
    // have come only from the shipped file.
    const ServiceSettings s = Load();
    EXPECT_TRUE(s.TrackingUser.empty());
    EXPECT_TRUE(s.TrackingPassword.empty());
    EXPECT_TRUE(s.SheetsDocumentId.empty());
    EXPECT_FALSE(s.TrackingAllowed);
    // The warning names the setting, so the entry can be found, but not its content, which the
    // last check confirms.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"TrackingPassword\" is a secret"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"SheetsDocumentId\" is a secret"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"TrackingAllowed\" is the player's choice"));
    ExpectNoValueInLog({"shipped-user", "shipped-password", "shipped-doc"});
}

TEST_F(SettingsServiceTest, AUserFileOthersCanReadIsIgnored) {
    // Covers reading by group and others, by group alone and by others alone, then writing by each
    // alone. Write access is enough for refusal, since others could then change the settings.
    for (const mode_t mode : {0644, 0640, 0604, 0620, 0602}) {
        // Without this the warning from the previous mode would satisfy the check for the current
        // one.
        log.Clear();
        WriteUser(R"({"TrackingPassword": "exposed-password", "TrackingAllowed": true})", mode);
        const ServiceSettings s = Load();
        // The whole file is dropped, not just its secrets: the consent below stays false although
        // the file grants it.
        EXPECT_TRUE(s.TrackingPassword.empty()) << std::oct << mode;
        EXPECT_FALSE(s.TrackingAllowed) << std::oct << mode;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "can be read or changed by other users"))
            << std::oct << mode;
        ExpectNoValueInLog({"exposed-password"});
    }
}

TEST_F(SettingsServiceTest, DamagedFilesAreIgnoredWithAWarningThatHoldsNoValue) {
    struct Case {
        const char* text;
        const char* warning;
    };
    // The first two are rejected as a whole: text cut off in mid-string, and valid JSON that is a
    // list. The other three are objects with one bad entry each: a number for a text, a text for a
    // flag, and a misspelt name.
    const Case cases[] = {
        {R"({"TrackingPassword": "cut-password)", "is not a JSON object of settings"},
        {R"(["TrackingPassword", "list-password"])", "is not a JSON object of settings"},
        {R"({"TrackingPassword": 12345678})", "must be a text"},
        {R"({"TrackingAllowed": "yes"})", "must be true or false"},
        {R"({"TrackingPasword": "typo-password"})", "unknown setting \"TrackingPasword\""},
    };
    for (const Case& c : cases) {
        log.Clear();
        WriteUser(c.text);
        const ServiceSettings s = Load();
        EXPECT_TRUE(s.TrackingPassword.empty()) << c.text;
        EXPECT_FALSE(s.TrackingAllowed) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.text;
        // The number is looked for as digits, and the cut value as far as it got, so a warning
        // that quoted the offending text would fail here.
        ExpectNoValueInLog({"cut-password", "list-password", "12345678", "typo-password"});
    }
}

TEST_F(SettingsServiceTest, TheConsentIsSavedPrivatelyKeepingTheOtherUserSettings) {
    platform::EngineOptions options;
    options.assetsRoot = assets.Path();
    options.dataFolder = data.Path();
    platform::Engine engine(options);
    // Starts from default settings instead of loading them, so what the later loads return can
    // come only from what was written to disk.
    SettingsService settings(engine, ServiceSettings{});

    ASSERT_TRUE(settings.SetTrackingAllowed(true)) << "a new file";
    const auto path = data.Path() / SettingsService::USER_FILE;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask removes the file type bits that stat also reports, leaving the permissions;
    // anything wider than 0600 would make the next load ignore the file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(settings.Get().TrackingAllowed);
    EXPECT_TRUE(SettingsService::Load(assets.Path(), data.Path(), nullptr).TrackingAllowed);

    // The file starts with the consent given, so saving false is a real change, and with a second
    // setting that must survive it.
    WriteUser(R"({"TrackingUser": "kept-user", "TrackingAllowed": true})");
    ASSERT_TRUE(settings.SetTrackingAllowed(false));
    const ServiceSettings reread = SettingsService::Load(assets.Path(), data.Path(), nullptr);
    EXPECT_FALSE(reread.TrackingAllowed);
    // Saving has to merge the choice into the existing content; writing the consent alone would
    // lose the user name.
    EXPECT_EQ(reread.TrackingUser, "kept-user");

    // Cut off inside a string, so it cannot be parsed and the other settings in it cannot be
    // carried over.
    const std::string damaged = R"({"TrackingUser": "kept-us)";
    WriteUser(damaged);
    EXPECT_FALSE(settings.SetTrackingAllowed(true)) << "a file it cannot read is not replaced";
    // The content is compared as a whole, so the refusal must come before anything is written and
    // the user can still repair the file by hand.
    EXPECT_EQ(ReadFile(path), damaged);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the tracking choice is not saved"));
}

}  // namespace
}  // namespace game
