// The backend's definitions endpoint: a form POST of the client version, one object per
// request, failures logged at information level.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/SettingsService.h"
#include "definitions/DefinitionsDownloader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "support/Faults.h"
#include "support/LocalServer.h"
#include "support/Pump.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using platform::LogLevel;
using testing_support::LocalServer;
using testing_support::PumpUntil;

// Counts the live downloader components whose object carries the downloader's own name; the tests
// use it to see request objects appear and go away.
int CountObjects(platform::Engine& p_engine) {
    int n = 0;
    for (auto* d : p_engine.FindObjectsOfType<DefinitionsDownloader>()) {
        if (d->GetSceneObject().GetName() == DefinitionsDownloader::OBJECT_NAME)
            ++n;
    }
    return n;
}

// Two requests overlap, and the one started first is held back so that the other finishes before
// it. This shows that a finished request removes its own object and leaves the other's alone.
TEST(DefinitionsDownloaderTest, EachRequestPostsItsVersionOnItsOwnObject) {
    platform::LogCapture log;
    platform::Engine engine;
    LocalServer server;
    // Atomic because the handler reads it on a server thread while the test sets it on its own.
    std::atomic<bool> releaseSlow{false};
    server.Routes().Post(DefinitionsDownloader::ENDPOINT_PATH,
                         [&](const httplib::Request& p_req, httplib::Response& p_res) {
                             const std::string version = p_req.get_param_value("version");
                             if (version == "slow") {
                                 // The check for a stopping server lets this handler end even if
                                 // the test leaves early, before it has released the slow answer.
                                 while (!releaseSlow && !server.Stopping())
                                     std::this_thread::sleep_for(1ms);
                             }
                             p_res.set_content("definitions for " + version, "text/plain");
                         });
    server.Start();
    const std::string url = server.Url(DefinitionsDownloader::ENDPOINT_PATH);

    std::vector<std::string> responses;
    auto onResponse = [&](const std::string& p_text) { responses.push_back(p_text); };
    auto slow = DefinitionsDownloader::GetCDNUrl(engine, url, "slow", onResponse);
    // The space, '&', '=' and '#' would split or cut the form value if it were sent unescaped. The
    // server echoes what it decoded, so the response shows whether the version arrived whole.
    auto fast = DefinitionsDownloader::GetCDNUrl(engine, url, "1.2 beta&x=#", onResponse);
    // Both objects exist as soon as the calls return, before a frame has run.
    EXPECT_EQ(CountObjects(engine), 2);
    ASSERT_TRUE(PumpUntil(engine, [&] { return responses.size() == 1; }));
    // The extra frames give the finished request's object time to go, and would also show a
    // response delivered twice.
    engine.RunFrames(2);
    EXPECT_EQ(responses, (std::vector<std::string>{"definitions for 1.2 beta&x=#"}))
        << "the version goes as one form value";
    EXPECT_FALSE(fast) << "a finished request's object is gone";
    ASSERT_TRUE(slow) << "and the other request's object is untouched";
    EXPECT_EQ(slow->ClientVersion(), "slow");

    releaseSlow = true;
    ASSERT_TRUE(PumpUntil(engine, [&] { return responses.size() == 2; }));
    // After the slow answer the same wait is needed before the object count can be expected to
    // reach 0.
    engine.RunFrames(2);
    EXPECT_EQ(responses.back(), "definitions for slow");
    EXPECT_EQ(CountObjects(engine), 0);
    // Requests that succeed log nothing at all.
    EXPECT_TRUE(log.Entries().empty());
}

// Covers both kinds of failure: a server that answers with status 500 and an address that refuses
// the connection. Neither calls the response callback.
TEST(DefinitionsDownloaderTest, AFailureIsLoggedAtInformationLevelAndTheObjectStillGoes) {
    platform::LogCapture log;
    platform::Engine engine;
    LocalServer server;
    testing_support::ServeFault(server, testing_support::Fault::Html500);
    server.Start();

    int responses = 0;
    DefinitionsDownloader::GetCDNUrl(engine, server.Url("/definitions-for-client"), "1",
                                     [&](const std::string&) { ++responses; });
    DefinitionsDownloader::GetCDNUrl(engine, testing_support::RefusingUrl("/x"), "1",
                                     [&](const std::string&) { ++responses; });
    // The callback does not run on failure, so the two log entries are the only sign that both
    // requests have ended.
    ASSERT_TRUE(PumpUntil(engine, [&] { return log.Entries().size() == 2; }));
    engine.RunFrames(2);
    EXPECT_EQ(responses, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Sending GET request: " + server.Url("/definitions-for-client") +
                                 "\nreturned error: HTTP 500"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "\nreturned error: Failed to connect"));
    EXPECT_EQ(CountObjects(engine), 0);
}

// Without a host the URL is empty, not a bare path. The slash at the end of the host is not
// doubled when the path is added.
TEST(DefinitionsDownloaderTest, TheEndpointComesFromTheHostSetting) {
    ServiceSettings settings;
    EXPECT_EQ(DefinitionsDownloader::DefaultApiUrl(settings), "");
    settings.DefinitionsHost = "https://backend.example.com/";
    EXPECT_EQ(DefinitionsDownloader::DefaultApiUrl(settings),
              "https://backend.example.com/definitions-for-client");
}

}  // namespace
}  // namespace game
