// The spreadsheet downloader against a local workbook server: batches, the service's refusal,
// the 200 s wait on a driven clock, connection errors and a downloader that goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/RoutineStarter.h"
#include "app/SettingsService.h"
#include "definitions/GoogleDefinitionDownloader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/http/HttpService.h"
#include "support/LocalServer.h"
#include "support/Pump.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using platform::LogLevel;
using testing_support::LocalServer;
using testing_support::PumpUntil;

// ExpectNoDocumentIdInLog searches the log for this exact text, so it must not turn up in other
// messages by chance.
constexpr const char* kDocumentId = "doc-Id_123";

// A workbook: GET <base>/<document id>/gviz/tq?tqx=out:csv&sheet=<name> answers the sheet.
class Workbook {
public:
    // Only the route is set up here; a test that wants answers has to call server.Start() itself,
    // after it has filled in the sheets and the held names. The handler runs on the server's
    // threads, so the lock guards the request list that they share.
    Workbook() {
        server.Routes().Get(std::string("/sheets/") + kDocumentId + "/gviz/tq",
                            [this](const httplib::Request& p_req, httplib::Response& p_res) {
                                std::unique_lock lock(mutex);
                                const std::string name = p_req.get_param_value("sheet");
                                requested.push_back(name);
                                const bool ok = p_req.get_param_value("tqx") == "out:csv";
                                auto it = sheets.find(name);
                                // An unknown sheet name or a wrong output format gives 404, so a
                                // badly built query shows up as a failed download.
                                if (!ok || it == sheets.end()) {
                                    p_res.status = 404;
                                    return;
                                }
                                // The text is copied while the lock is held, and the lock is then
                                // dropped before the wait. Otherwise one held sheet would block
                                // the answers to all the others.
                                const std::string text = it->second;
                                lock.unlock();
                                // The held names are read without the lock, so a test must set
                                // them before the server starts and leave them alone afterwards.
                                // The wait also ends when the server is stopping, so a sheet that
                                // was never released cannot block the shutdown.
                                while (held.count(name) && !released && !server.Stopping())
                                    std::this_thread::sleep_for(1ms);
                                p_res.set_content(text, "text/csv");
                            });
    }
    std::string Base() { return server.Url("/sheets"); }

    LocalServer server;
    std::mutex mutex;
    std::map<std::string, std::string> sheets;
    std::set<std::string> held;  // answered only once released
    // Written by the test and read by the handler threads, hence atomic.
    std::atomic<bool> released{false};
    std::vector<std::string> requested;
};

// Each event adds a line to the trace, so a test can compare both which events came and in what
// order. The time comes from a member that the tests move by hand.
class GoogleDefinitionDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Locked is answered like an ordinary sheet, with the refusal as its text, so the
        // downloader has to recognise it from the body and not from the status.
        workbook.sheets = {{"Tower", "ID,Tower Cost\n1,10\n"},
                           {"Enemy Group & #2", "ID,Enemy ID\n1,1\n"},
                           {"Locked", "\"Incorrect Password.\""}};
    }
    // An empty base means the local workbook. The clock is passed as a function that reads the
    // fixture's time, so a test can let 200 seconds pass without waiting.
    std::unique_ptr<GoogleDefinitionDownloader> Make(std::string p_base = "") {
        auto downloader = std::make_unique<GoogleDefinitionDownloader>(
            engine, p_base.empty() ? workbook.Base() : p_base, kDocumentId, [this] { return now; });
        // The connections are kept in the fixture so that the subscriptions last for the whole
        // test, even after the downloader itself has been destroyed.
        connections.push_back(downloader->OnDownloadedEvent().Connect(
            [this](const std::string& p_id, const std::string& p_data) {
                trace.push_back("downloaded " + p_id);
                texts[p_id] = p_data;
            }));
        connections.push_back(downloader->OnAllDownloadedEvent().Connect([this] {
            trace.push_back("all");
            // Sampled inside the event, because afterwards the log could no longer show whether
            // the warning or the event came first.
            warnedBeforeAll = log.Contains("No definitions to download...");
        }));
        return downloader;
    }
    void ExpectNoDocumentIdInLog() {
        for (const auto& entry : log.Entries())
            EXPECT_EQ(entry.message.find(kDocumentId), std::string::npos) << entry.message;
    }

    // Declared first, so it is there before the engine starts and is the last to go.
    platform::LogCapture log;
    platform::Engine engine;
    Workbook workbook;
    std::chrono::steady_clock::time_point now{};
    std::vector<std::string> trace;
    std::map<std::string, std::string> texts;
    bool warnedBeforeAll = false;
    std::vector<platform::ScopedConnection> connections;
};

// Tower comes first in the list but answers last, so the batch must wait for every answer and not
// just for the last name in the list.
TEST_F(GoogleDefinitionDownloaderTest, ABatchStartsEveryRequestAtOnceAndCompletesOnceAfterTheLast) {
    workbook.held = {"Tower"};  // Tower answers only after the other sheet has arrived
    workbook.server.Start();
    auto downloader = Make();
    downloader->DownloadAll(RoutineStarter::Instance(engine), {"Tower", "Enemy Group & #2"});
    // Checked before a frame has run; requests started one after another, or on the next frame,
    // would give a lower count.
    EXPECT_EQ(engine.Service<platform::HttpService>().InFlight(), 2)
        << "both requests start inside DownloadAll, in the same frame";
    ASSERT_TRUE(PumpUntil(engine, [&] { return trace.size() == 1; }));
    EXPECT_EQ(trace, (std::vector<std::string>{"downloaded Enemy Group & #2"}));
    workbook.released = true;
    ASSERT_TRUE(PumpUntil(engine, [&] { return trace.size() == 3; }));
    // A second "all" would appear during these extra frames.
    engine.RunFrames(3);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"downloaded Enemy Group & #2", "downloaded Tower", "all"}));
    EXPECT_EQ(texts["Tower"], "ID,Tower Cost\n1,10\n");
    EXPECT_EQ(texts["Enemy Group & #2"], "ID,Enemy ID\n1,1\n");
    // The requests run side by side and may reach the server in either order, so the names are
    // sorted before they are compared.
    std::sort(workbook.requested.begin(), workbook.requested.end());
    EXPECT_EQ(workbook.requested, (std::vector<std::string>{"Enemy Group & #2", "Tower"}))
        << "a name with a space, '&' and '#' arrives whole as one query value";
    EXPECT_EQ(downloader->Running(), 0);
    EXPECT_TRUE(downloader->Failures().empty());
}

// One refused sheet is enough to hold back the "all" event, while the other sheet is still
// delivered.
TEST_F(GoogleDefinitionDownloaderTest, IncorrectPasswordFailsTheSheetAndTheBatchNeverCompletes) {
    workbook.server.Start();
    auto downloader = Make();
    downloader->DownloadAll(RoutineStarter::Instance(engine), {"Tower", "Locked"});
    // Waits for the running count, because the "all" event does not come in this case.
    ASSERT_TRUE(PumpUntil(engine, [&] { return downloader->Running() == 0; }));
    engine.RunFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"downloaded Tower"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[GoogleOnlineLoader] Error Connection error: Incorrect Password."));
    // A failed sheet keeps its entry with the value false, so it can be told from one that was
    // never requested.
    EXPECT_FALSE(downloader->DownloadFinished().at("Locked"));
    EXPECT_TRUE(downloader->DownloadFinished().at("Tower"));
}

// The limit is inclusive: at 199 seconds the request still runs, and at exactly 200 the next frame
// ends it.
TEST_F(GoogleDefinitionDownloaderTest, ARequestStillRunningAtTwoHundredSecondsIsAborted) {
    workbook.held = {"Tower"};
    workbook.server.Start();
    auto downloader = Make();
    downloader->DownloadAll(RoutineStarter::Instance(engine), {"Tower"});
    now += 199s;
    engine.RunFrames(5);
    EXPECT_EQ(downloader->Running(), 1);
    now += 1s;
    engine.RunFrames(1);
    EXPECT_EQ(downloader->Running(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[GoogleOnlineLoader] Max wait time reached, connection aborted, "
                             "path: " +
                                 workbook.Base() + "/***/gviz/tq?tqx=out:csv&sheet=Tower"));
    // The downloader counts the request as ended at once, but the transfer itself may take a few
    // more frames to stop, so this part is pumped.
    EXPECT_TRUE(PumpUntil(engine, [&] {
        return engine.Service<platform::HttpService>().InFlight() == 0;
    })) << "the transfer is aborted, not left running";
    // Lets the held handler go on to its answer, to show that a late one raises no event.
    workbook.released = true;
    engine.RunFrames(5);
    EXPECT_TRUE(trace.empty()) << "an aborted sheet raises nothing, even if its answer comes";
    ExpectNoDocumentIdInLog();
}

// No server is started, because an empty list sends no request. The event and the warning both
// come before DownloadAll returns, without a frame being run.
TEST_F(GoogleDefinitionDownloaderTest, AnEmptyListCompletesAtOnceBeforeItsWarning) {
    auto downloader = Make();
    downloader->DownloadAll(RoutineStarter::Instance(engine), {});
    EXPECT_EQ(trace, (std::vector<std::string>{"all"}));
    EXPECT_FALSE(warnedBeforeAll);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No definitions to download..."));
}

TEST_F(GoogleDefinitionDownloaderTest, AConnectionErrorNamesTheTimeTheErrorAndTheMaskedPath) {
    const std::string refusing = testing_support::RefusingUrl("/sheets");
    auto downloader = Make(refusing);
    // Moved before the request starts and not during it, so the time in the message must still be
    // zero; 1.5 seconds there would mean that it was measured from the wrong point.
    now += 1500ms;  // the clock's own time does not matter, only what passes during the request
    downloader->DownloadAll(RoutineStarter::Instance(engine), {"Tower"});
    ASSERT_TRUE(PumpUntil(engine, [&] { return downloader->Running() == 0; }));
    const std::string& failure = downloader->Failures().at("Tower");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // failure begins with the prefix.
    EXPECT_EQ(failure.rfind("[GoogleOnlineLoader] Error Connection error after: 00:00:00", 0), 0u)
        << failure;
    EXPECT_NE(failure.find(", seconds: Failed to connect"), std::string::npos) << failure;
    EXPECT_NE(failure.find(", path: " + refusing + "/***/gviz/tq?tqx=out:csv&sheet=Tower"),
              std::string::npos)
        << failure;
    // The text kept in Failures is the same one that goes to the log, with the document id masked
    // in both.
    EXPECT_TRUE(log.Contains(LogLevel::Error, failure));
    EXPECT_TRUE(trace.empty());
    ExpectNoDocumentIdInLog();
}

// The downloader goes away while its request is open, but the engine goes on running frames, so
// whatever is left of the batch must do without it.
TEST_F(GoogleDefinitionDownloaderTest, ADownloaderDestroyedMidBatchRaisesNothingAndTouchesNothing) {
    workbook.held = {"Tower"};
    workbook.server.Start();
    auto downloader = Make();
    downloader->DownloadAll(RoutineStarter::Instance(engine), {"Tower"});
    // Gives the request a few frames to get under way, so that the downloader is destroyed in the
    // middle of the batch.
    engine.RunFrames(2);
    downloader.reset();
    workbook.released = true;
    // Frames are run until the transfer has ended, so anything it still sets off happens while the
    // trace is being watched.
    EXPECT_TRUE(
        PumpUntil(engine, [&] { return engine.Service<platform::HttpService>().InFlight() == 0; }));
    engine.RunFrames(5);
    EXPECT_TRUE(trace.empty());
}

// Builds the settings up step by step: nothing set, a base without a document id, an id with
// characters that are not allowed, and at last a complete pair. Only the last gives a downloader;
// the others give null.
TEST(GoogleDefinitionDownloaderSettingsTest, OnlyAConfiguredWellFormedWorkbookGetsADownloader) {
    platform::LogCapture log;
    platform::Engine engine;
    ServiceSettings settings;
    EXPECT_EQ(GoogleDefinitionDownloader::CreateConfigured(engine, settings), nullptr);
    settings.SheetsBaseUrl = "https://sheets.example.com/d/";
    EXPECT_EQ(GoogleDefinitionDownloader::CreateConfigured(engine, settings), nullptr);
    // The slashes, dots and '?' would change the path and query of the URL that the id is put
    // into, so such an id is refused as a whole and not escaped.
    settings.SheetsDocumentId = "abc/../../x?y";
    EXPECT_EQ(GoogleDefinitionDownloader::CreateConfigured(engine, settings), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sheets document id may hold only"));
    // The warning says which characters are allowed but does not repeat the id that was refused.
    EXPECT_FALSE(log.Contains("abc/../"));
    settings.SheetsDocumentId = "abc_DEF-1";
    auto downloader = GoogleDefinitionDownloader::CreateConfigured(engine, settings);
    ASSERT_NE(downloader, nullptr);
    // The slash at the end of the base is not doubled. The form for the log differs only in the
    // document id, which is replaced by three asterisks.
    EXPECT_EQ(downloader->SheetUrl("Tower"),
              "https://sheets.example.com/d/abc_DEF-1/gviz/tq?tqx=out:csv&sheet=Tower");
    EXPECT_EQ(downloader->SheetUrlForLog("Tower"),
              "https://sheets.example.com/d/***/gviz/tq?tqx=out:csv&sheet=Tower");
}

}  // namespace
}  // namespace game
