// The game started as a player starts it, with the data services configured against local
// servers: the player's consent decides whether anything is tracked, a failing warehouse never
// stops the game, and no credential reaches the output.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "support/Faults.h"
#include "support/Files.h"
#include "support/LocalServer.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LocalServer;
using testing_support::TempFolder;

// Runs the built game headless against two local servers, one taking the warehouse's events and
// one answering for the workbook, and checks what reached them. Allow writes the consent file into
// the data folder, Start runs the game on that folder and checks the exit code, the loaded scene
// and the output for secrets, and Posted tells which events arrived. The data folder and the
// records last for a whole test, so a second Start meets what the first left behind.
constexpr const char* kUser = "e2e-usr-name";
constexpr const char* kPassword = "Pw4Tracking0nly1nTests0123456789";
// Expected after "Basic " in the Authorization header of a post. HTTP Basic builds it from user
// and password, so changing either above means changing this too.
constexpr const char* kBasic = "ZTJlLXVzci1uYW1lOlB3NFRyYWNraW5nMG5seTFuVGVzdHMwMTIzNDU2Nzg5";
constexpr const char* kDocumentId = "boot-Doc_7";

struct GameRun {
    int exitCode = -1;
    std::string output;
};

// p_environment and p_arguments are fixed test texts, never outside input.
GameRun RunGame(const std::string& p_environment, const std::string& p_arguments) {
    const std::string command =
        "env " + p_environment + " '" + ZD_GAME_BINARY + "' " + p_arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n = 0;
    // Read to the end before pclose, which waits for the process: with nobody emptying a full pipe
    // the game could not finish.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // -1 lies outside the 0 to 255 of a normal exit, so a run cut short is not taken for one.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class TrackingBootTest : public ::testing::Test {
protected:
    TrackingBootTest() {
        warehouse.Routes().Post(
            "/dwh/(.*)", [this](const httplib::Request& p_req, httplib::Response& p_res) {
                // Handlers run on the server's threads, not the test's, hence the lock. The
                // captured part is the path after /dwh/, so a post to /dwh/zd-e2e.login is
                // recorded as "zd-e2e.login".
                std::lock_guard lock(mutex);
                posted.push_back(p_req.matches[1]);
                authorizations.push_back(p_req.get_header_value("Authorization"));
                p_res.set_content("{}", "application/json");
            });
        warehouse.Start();
        workbook.Routes().Get(".*", [this](const httplib::Request&, httplib::Response&) {
            std::lock_guard lock(mutex);
            ++workbookRequests;
        });
        workbook.Start();
    }
    std::string Environment(const std::string& p_trackingUrl) const {
        return "ZD_TRACKING_URL='" + p_trackingUrl + "' ZD_TRACKING_USER=" + kUser +
               " ZD_TRACKING_PASSWORD=" + kPassword + " ZD_TRACKING_PROJECT=zd-e2e" +
               " ZD_SHEETS_BASE_URL='" + workbook.Url("/d") +
               "' ZD_SHEETS_DOCUMENT_ID=" + kDocumentId +
               " ZD_SHEETS_SHEET_ID= ZD_DEFINITIONS_HOST= ZD_CA_FILE=";
    }
    // The mode is set by chmod after writing, so neither the umask nor the mode of an earlier file
    // decides it.
    void Allow(bool p_allowed, mode_t p_mode = 0600) {
        const fs::path file = data.Path() / "UserSettings.json";
        testing_support::WriteFile(
            file, std::string("{\"TrackingAllowed\": ") + (p_allowed ? "true" : "false") + "}");
        ::chmod(file.c_str(), p_mode);
    }
    GameRun Start(const std::string& p_trackingUrl) {
        const GameRun run =
            RunGame(Environment(p_trackingUrl),
                    "--headless --frames 600 --data-dir '" + data.Path().string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Scene loaded: LevelScene"), std::string::npos) << run.output;
        // The user name is looked for with a colon behind it, as it stands before the password in
        // a credential pair.
        for (const std::string& secret :
             {std::string(kPassword), std::string(kBasic), std::string(kUser) + ":",
              std::string(kDocumentId), std::string("Authorization")})
            EXPECT_EQ(run.output.find(secret), std::string::npos) << secret << "\n" << run.output;
        return run;
    }
    std::vector<std::string> Posted() {
        std::lock_guard lock(mutex);
        return posted;
    }

    LocalServer warehouse;
    LocalServer workbook;
    TempFolder data;
    std::mutex mutex;
    std::vector<std::string> posted;
    std::vector<std::string> authorizations;
    int workbookRequests = 0;
};

TEST_F(TrackingBootTest, WithConsentTheFirstStartRegistersAndEveryStartLogsIn) {
    Allow(true);
    Start(warehouse.Url("/dwh/"));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"zd-e2e.registration", "zd-e2e.login"}));
    // Same data folder as before, so only a login may be added.
    Start(warehouse.Url("/dwh/"));
    EXPECT_EQ(Posted(),
              (std::vector<std::string>{"zd-e2e.registration", "zd-e2e.login", "zd-e2e.login"}));
    for (const std::string& header : authorizations)
        EXPECT_EQ(header, std::string("Basic ") + kBasic);
    EXPECT_EQ(workbookRequests, 0) << "nothing in the boot downloads a sheet";
}

TEST_F(TrackingBootTest, WithoutConsentNothingIsSent) {
    // No consent has been written yet: a missing answer must count as a refusal.
    Start(warehouse.Url("/dwh/"));
    Allow(false);
    Start(warehouse.Url("/dwh/"));
    Allow(true, 0644);  // others could read it: the consent in it does not count
    const GameRun run = Start(warehouse.Url("/dwh/"));
    EXPECT_NE(run.output.find("can be read or changed by other users"), std::string::npos);
    // The records are not cleared between starts, so this one check covers all three.
    EXPECT_TRUE(Posted().empty());
}

TEST_F(TrackingBootTest, AFailingWarehouseNeverStopsTheGame) {
    Allow(true);
    LocalServer failing;
    testing_support::ServeFault(failing, testing_support::Fault::Html500);
    failing.Start();
    const GameRun down = Start(failing.Url("/dwh/"));
    EXPECT_NE(down.output.find("DWH SendEvent failed! eventName=registration"), std::string::npos)
        << down.output;
    EXPECT_NE(down.output.find("DWH SendEvent failed! eventName=login"), std::string::npos);

    // Here no connection comes about at all, where the server before it answered with an error.
    const GameRun refused = Start(testing_support::RefusingUrl("/dwh/"));
    EXPECT_NE(refused.output.find("DWH SendEvent failed! eventName=login ex="), std::string::npos)
        << refused.output;

    // No output is checked here: Start returns only once the game has closed its end of the pipe,
    // so a game that waited for the answer would hold up the test.
    testing_support::SilentListener silent;
    Start(silent.Url("/dwh/"));  // the game ends its frames and stops with the request open
}

}  // namespace
