// zombie-defense --pull-definitions DIR against local workbook servers, run as a designer would:
// a good set is written byte for byte, a bad set and every fault of the peer write nothing and
// leave the folder's tables as they were.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/Faults.h"
#include "support/Files.h"
#include "support/LocalServer.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Fault;
using testing_support::LocalServer;
using testing_support::ReadFile;
using testing_support::TempFolder;

// Part of the route, of the game's environment and of the checks on its output. httplib reads a
// route as a regular expression, so keep the id free of characters special there, and distinctive
// enough that finding it in the output can only mean it was printed.
constexpr const char* kDocumentId = "pull-Doc_42";
// Each name is both the "sheet" value of a request and the stem of a CSV in the shipped
// Definitions folder. The success message is checked for the number 11, so it changes along with
// this list.
const std::vector<std::string> kSheets = {"Tower",      "Character", "Chests",    "CoinsPacks",
                                          "EnemyGroup", "Level",     "EnemyWave", "Enemy",
                                          "Blockers",   "Resource",  "Cards"};

// The exit code stays -1 when the game could not be started, which no test accepts as a result.
struct GameRun {
    int exitCode = -1;
    std::string output;
};

// p_environment and p_arguments are fixed test texts, never outside input.
GameRun RunGame(const std::string& p_environment, const std::string& p_arguments) {
    // The env prefix sets the variables for this one run and leaves the test process alone, which
    // matters when runs go in parallel threads. 2>&1 puts errors and normal output into one text
    // to search.
    const std::string command =
        "env " + p_environment + " '" + ZD_GAME_BINARY + "' " + p_arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n = 0;
    // Reads to the end of the pipe before pclose, so a talkative game cannot block on a full pipe.
    // Appending by length keeps NUL bytes.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // A shell ended by a signal gives -1, and one that outlives a crashed child reports 128 plus
    // the signal, so a crash is never taken for the expected 0 or 1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Keyed by the bare sheet name, as requests ask for it; callers add ".csv" when they compare with
// files.
std::map<std::string, std::string> ShippedSheets() {
    std::map<std::string, std::string> sheets;
    for (const std::string& name : kSheets)
        sheets[name] = ReadFile(fs::path(ZD_SOURCE_ASSETS) / "Definitions" / (name + ".csv"));
    return sheets;
}

// Every file of a folder with its content.
std::map<std::string, std::string> Snapshot(const fs::path& p_folder) {
    // Comparing whole maps catches a missing or an extra file as well as changed bytes. The folder
    // must exist, or the iterator throws.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(p_folder))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// Serves each sheet's text at <base>/<document id>/gviz/tq?tqx=out:csv&sheet=<name>.
void ServeWorkbook(LocalServer& p_server, std::function<std::string(const std::string&)> p_text) {
    // The handler keeps its own copy of p_text because it runs after this function has returned,
    // on the server's threads. p_text must therefore stand being called from several threads at
    // once.
    p_server.Routes().Get(std::string("/d/") + kDocumentId + "/gviz/tq",
                          [p_text](const httplib::Request& p_req, httplib::Response& p_res) {
                              p_res.set_content(p_text(p_req.get_param_value("sheet")), "text/csv");
                          });
}

class PullDefinitionsTest : public ::testing::Test {
protected:
    // The nine settings, all given so that nothing of the machine's own environment leaks in.
    static std::string Environment(const std::string& p_base, const std::string& p_caFile = "") {
        // An empty assignment still overrides a variable inherited from the machine. The values
        // stand in single quotes for the shell, so they must not contain one.
        return "ZD_SHEETS_BASE_URL='" + p_base + "' ZD_SHEETS_DOCUMENT_ID=" + kDocumentId +
               " ZD_SHEETS_SHEET_ID= ZD_DEFINITIONS_HOST= ZD_TRACKING_URL= ZD_TRACKING_PROJECT="
               " ZD_TRACKING_USER= ZD_TRACKING_PASSWORD= ZD_CA_FILE='" +
               p_caFile + "'";
    }
    // A pull into a folder that holds the shipped tables already.
    static GameRun Pull(const std::string& p_environment, const TempFolder& p_target) {
        // Filling the folder first gives ExpectUntouched something to lose: a pull that deleted or
        // half replaced the tables would show.
        for (const auto& [name, text] : ShippedSheets())
            testing_support::WriteFile(p_target.Path() / (name + ".csv"), text);
        TempFolder data;
        return RunGame(p_environment, "--pull-definitions '" + p_target.Path().string() +
                                          "' --data-dir '" + data.Path().string() + "'");
    }
    // Goes with Pull, which put exactly these files there. It also checks that a failing run does
    // not print the document id.
    static void ExpectUntouched(const TempFolder& p_target, const GameRun& p_run) {
        std::map<std::string, std::string> expected;
        for (const auto& [name, text] : ShippedSheets())
            expected[name + ".csv"] = text;
        EXPECT_EQ(Snapshot(p_target.Path()), expected) << "the tables stay byte for byte";
        EXPECT_EQ(p_run.output.find(kDocumentId), std::string::npos) << p_run.output;
    }
};

TEST_F(PullDefinitionsTest, AGoodSetIsWrittenAsReceivedOverTls) {
    testing_support::TestCertificate certificate;
    TempFolder ca;
    certificate.WritePem(ca.Path() / "ca.pem");
    LocalServer server(certificate);
    // Each sheet as the shipped one with a designer's edit in Tower: the same set, other bytes.
    std::map<std::string, std::string> served = ShippedSheets();
    // Two extra bytes at the end tell the served text from the shipped one, so a pull that
    // normalised line ends or trimmed the text would fail the comparison.
    served["Tower"] += "\r\n";
    ServeWorkbook(server, [served](const std::string& p_name) {
        auto it = served.find(p_name);
        return it == served.end() ? std::string() : it->second;
    });
    server.Start();

    TempFolder target;
    // The folder "fresh" does not exist yet, so the pull has to create it. The game's data goes to
    // the CA's folder, where it cannot turn up in the snapshot.
    const GameRun run = RunGame(Environment(server.Url("/d"), (ca.Path() / "ca.pem").string()),
                                "--pull-definitions '" + (target.Path() / "fresh").string() +
                                    "' --data-dir '" + ca.Path().string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, std::string> expected;
    for (const auto& [name, text] : served)
        expected[name + ".csv"] = text;
    EXPECT_EQ(Snapshot(target.Path() / "fresh"), expected) << "eleven files, nothing else";
    EXPECT_NE(run.output.find("Pulled 11 sheets into"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(kDocumentId), std::string::npos) << run.output;
}

TEST_F(PullDefinitionsTest, ABadSetNamesEveryProblemAndWritesNothing) {
    LocalServer server;
    std::map<std::string, std::string> served = ShippedSheets();
    // Replaces the whole table, while CoinsPacks below only gains a row with an empty second cell.
    // The other nine sheets stay good, yet none of them may be written.
    served["Tower"] = "ID,Tower Cost\n1,abc\n";  // columns missing, a cost that is no number
    served["CoinsPacks"] += "4,\n";
    ServeWorkbook(server, [served](const std::string& p_name) { return served.at(p_name); });
    server.Start();
    TempFolder target;
    const GameRun run = Pull(Environment(server.Url("/d")), target);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Sheet Tower"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("abc"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("problems; nothing written to"), std::string::npos) << run.output;
    ExpectUntouched(target, run);
}

TEST_F(PullDefinitionsTest, WithoutAConfiguredWorkbookNothingIsAskedOrWritten) {
    TempFolder target;
    const GameRun run = Pull("ZD_SHEETS_BASE_URL= ZD_SHEETS_DOCUMENT_ID=", target);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the spreadsheet service is not configured"), std::string::npos);
    ExpectUntouched(target, run);
}

// One way the workbook's server can fail; each case runs its own server and game at once.
struct FaultCase {
    std::string label;
    // The server belongs to the caller and must live until the game has ended. A case may leave it
    // unstarted, as the refused connection does.
    std::function<std::string(LocalServer&)> serve;  // sets up the server, returns the base
};

TEST_F(PullDefinitionsTest, EveryFaultOfThePeerLeavesTheTablesByteForByte) {
    // Both helpers return the set-up step for later, so it captures its argument by value: the
    // helper's own parameter is gone by the time a thread runs it.
    auto faultServer = [](Fault p_fault) {
        return [p_fault](LocalServer& p_server) {
            testing_support::ServeFault(p_server, p_fault);
            p_server.Start();
            return p_server.Url("/d");
        };
    };
    // Here the transfer itself succeeds with status 200 and type text/csv, so the pull can only be
    // refused for what the text holds.
    auto garbage = [](std::function<std::string(const std::string&)> p_body) {
        return [p_body](LocalServer& p_server) {
            ServeWorkbook(p_server, p_body);
            p_server.Start();
            return p_server.Url("/d");
        };
    };
    const auto shipped = ShippedSheets();
    // Declared before the futures, whose threads hold references into it. Locals are destroyed in
    // reverse order and these futures wait when destroyed, so the cases outlive their threads even
    // if the test leaves early.
    const std::vector<FaultCase> cases = {
        {"refused connection", [](LocalServer&) { return testing_support::RefusingUrl("/d"); }},
        {"500 with HTML", faultServer(Fault::Html500)},
        {"truncated body", faultServer(Fault::Truncated)},
        {"huge chunked body", faultServer(Fault::HugeChunked)},
        {"redirect loop", faultServer(Fault::RedirectLoop)},
        {"slow body", faultServer(Fault::SlowBody)},
        {"compressed bomb", faultServer(Fault::GzipBomb)},
        {"HTML page", garbage([](const std::string&) {
             return std::string("<!DOCTYPE html><html><body>Sign in</body></html>\n");
         })},
        {"JSON error", garbage([](const std::string&) {
             return std::string(R"({"error":{"code":403,"message":"denied"}})");
         })},
        {"header-only sheets", garbage([shipped](const std::string& p_name) {
             const std::string& text = shipped.at(p_name);
             // Keeps the first line with its line end: "ID,Cost\n1,5\n" has its break at 7, so 8
             // characters stay. Without a break, npos + 1 wraps to 0 and the text is empty.
             return text.substr(0, text.find('\n') + 1);
         })},
        {"NULs", garbage([](const std::string&) { return std::string(256, '\0'); })},
        {"bad UTF-8", garbage([shipped](const std::string& p_name) {
             // The bytes ff and fe never occur in UTF-8, and c3 must be followed by a continuation
             // byte, which 28 is not. The shipped table between them is good.
             return "\xff\xfe" + shipped.at(p_name) + "\xc3\x28\n";
         })},
        {"Incorrect Password.",
         garbage([](const std::string&) { return std::string("\"Incorrect Password.\""); })},
    };

    std::vector<std::future<void>> runs;
    for (const FaultCase& c : cases) {
        // The async policy gives each case a thread of its own; the default policy could put the
        // work off until get() and run the cases one after another.
        runs.push_back(std::async(std::launch::async, [&c] {
            LocalServer server;
            const std::string base = c.serve(server);
            TempFolder target;
            const GameRun run = Pull(Environment(base), target);
            // Traces are kept per thread, so the label has to be set inside the thread whose
            // failures it names.
            SCOPED_TRACE(c.label);
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_NE(run.output.find("nothing written to"), std::string::npos) << run.output;
            ExpectUntouched(target, run);
        }));
    }
    // A listener that never answers, and a certificate the game has no CA for.
    runs.push_back(std::async(std::launch::async, [] {
        // Pull returns only once the game exits, so this case rests on the game giving up by
        // itself.
        testing_support::SilentListener silent;
        TempFolder target;
        const GameRun run = Pull(Environment(silent.Url("/d")), target);
        SCOPED_TRACE("a listener that never answers");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        ExpectUntouched(target, run);
    }));
    // The tables served are good and ZD_CA_FILE is empty, which leaves the certificate as the
    // reason to refuse. The output must name it.
    runs.push_back(std::async(std::launch::async, [&shipped] {
        testing_support::TestCertificate certificate;
        LocalServer server(certificate);
        ServeWorkbook(server, [shipped](const std::string& p_name) { return shipped.at(p_name); });
        server.Start();
        TempFolder target;
        const GameRun run = Pull(Environment(server.Url("/d")), target);
        SCOPED_TRACE("a self-signed certificate without the test CA");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("certificate"), std::string::npos) << run.output;
        ExpectUntouched(target, run);
    }));
    // Waits for each run and rethrows an exception thrown in its thread, which the future's
    // destructor would drop silently.
    for (auto& run : runs)
        run.get();
}

}  // namespace
