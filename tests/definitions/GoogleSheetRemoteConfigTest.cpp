// The spreadsheet remote configuration against a local document server: the fetch address,
// parsing into a snapshot, binding, and a failure callback for every way a fetch can go wrong.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SettingsService.h"
#include "definitions/GoogleSheetRemoteConfig.h"
#include "persistence/AbstractData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/http/HttpService.h"
#include "support/Faults.h"
#include "support/LocalServer.h"
#include "support/Pump.h"

namespace game {
namespace {

using testing_support::LocalServer;
using testing_support::PumpUntil;

// Mixes letters, a hyphen, an underscore and a digit, so each successful fetch with it also shows
// that these characters pass the id check. The fault test searches failure messages for this exact
// text.
constexpr const char* kDocumentId = "cfg-Doc_9";

// The object that sheets are bound into: one number, two kinds of list and one text. The defaults
// differ from the values the sheets carry, so a speed still at 0 means that no binding took place.
class TuningConfig : public ReflectedData<TuningConfig> {
public:
    int speed = 0;
    std::vector<int> levels;
    std::vector<std::string> tags;
    std::string title = "none";
    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("speed", &TuningConfig::speed),
                               platform::Field("levels", &TuningConfig::levels),
                               platform::Field("tags", &TuningConfig::tags),
                               platform::Field("title", &TuningConfig::title));
    }
};

// Counts the callbacks instead of noting that one came, so a second completion, or a failure after
// a completion, shows up in the checks. Done turns true with the first callback of either kind and
// is what the tests pump for.
struct Outcome {
    int completions = 0;
    std::vector<std::string> failures;
    bool Done() const { return completions + static_cast<int>(failures.size()) > 0; }
};

class GoogleSheetRemoteConfigTest : public ::testing::Test {
protected:
    GoogleSheetRemoteConfigTest() {
        // The handler reads the sheet member when a request arrives, not when the route is set up,
        // so a test can fill it after the constructor has started the server. It also records the
        // requested path and query for the address checks.
        server.Routes().Get(std::string("/spreadsheets/d/") + kDocumentId + "/export",
                            [this](const httplib::Request& p_req, httplib::Response& p_res) {
                                lastTarget = p_req.target;
                                p_res.set_content(sheet, "text/csv");
                            });
        server.Start();
        config.documentAddressBase = server.Url("/spreadsheets/d/");
        config.documentId = kDocumentId;
    }
    // Runs one fetch to its end. The callbacks write into the local outcome by reference, so the
    // function pumps until one has come before it returns. A timeout is only recorded by the
    // EXPECT; the caller then gets an outcome with no completion and no failure.
    Outcome FetchNow() {
        Outcome outcome;
        config.Fetch([&] { ++outcome.completions; },
                     [&](const std::string& p_error) { outcome.failures.push_back(p_error); });
        EXPECT_TRUE(PumpUntil(engine, [&] { return outcome.Done(); }));
        engine.RunFrames(3);  // nothing more may come
        return outcome;
    }

    platform::LogCapture log;
    platform::Engine engine;
    LocalServer server;
    std::string sheet;
    std::string lastTarget;
    // The component lives in the engine and this is only a reference to it. It must be declared
    // after engine, because members are initialized in the order of their declaration.
    GoogleSheetRemoteConfig& config =
        engine.CreateObject("Config").AddComponent<GoogleSheetRemoteConfig>();
};

TEST_F(GoogleSheetRemoteConfigTest, TwoCellsGiveATextLongerLinesAListAndBothBindOnFetch) {
    // The number of cells decides the shape: "speed,5" has two and gives the text "5", while
    // "levels,1,2,3" has four and gives a list of three. The quotes keep the comma of the title
    // inside its cell, so that line still counts as two.
    sheet = "speed,5\nlevels,1,2,3\ntitle,\"Night, at last\"\ntags,solo\n";
    auto data = std::make_shared<TuningConfig>();
    config.BindData(data);
    const Outcome outcome = FetchNow();
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.failures.empty());
    ASSERT_TRUE(config.snapshot());
    // The snapshot keeps every value as text, even the numbers. Conversion to the type of the
    // field happens at binding, where "5" becomes the int 5.
    EXPECT_EQ(*config.snapshot(), platform::Json::parse(R"({"speed":"5","levels":["1","2","3"],
                                        "title":"Night, at last","tags":"solo"})"));
    EXPECT_EQ(data->speed, 5);
    EXPECT_EQ(data->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(data->title, "Night, at last");
    EXPECT_EQ(data->tags, (std::vector<std::string>{"solo"})) << "one value into a list field";
    // The test sets no sheet id, so gid=0 is the component's default.
    EXPECT_EQ(lastTarget,
              std::string("/spreadsheets/d/") + kDocumentId + "/export?format=csv&gid=0");
}

TEST_F(GoogleSheetRemoteConfigTest, ForcedListsAnEmptySheetIdAndALaterBind) {
    sheet = "speed,5\n";
    config.forceLists = true;
    // An empty sheet id leaves the gid parameter out of the address altogether; it does not send
    // an empty "gid=".
    config.sheetId = "";
    config.autoBindOnFetch = false;
    auto data = std::make_shared<TuningConfig>();
    config.BindData(data);
    EXPECT_EQ(FetchNow().completions, 1);
    EXPECT_EQ(lastTarget, std::string("/spreadsheets/d/") + kDocumentId + "/export?format=csv");
    EXPECT_EQ(*config.snapshot(), platform::Json::parse(R"({"speed":["5"]})"));
    EXPECT_EQ(data->speed, 0) << "no binding on fetch when it is turned off";

    auto later = std::make_shared<TuningConfig>();
    // A snapshot already exists here, so BindData applies it during the call. With forced lists it
    // holds ["5"], which leaves the int field at its default.
    config.BindData(later);
    EXPECT_EQ(later->speed, 0) << "a one-element list does not convert to a number";
    config.forceLists = false;
    // The second fetch turns the same line into the plain text "5". Binding on fetch is still off,
    // so it is the BindData call after it that fills the object.
    EXPECT_EQ(FetchNow().completions, 1);
    config.BindData(later);
    EXPECT_EQ(later->speed, 5) << "the kept snapshot binds at once";
}

TEST_F(GoogleSheetRemoteConfigTest, InitializeMakesTheNamedDataClassAndFailsWithoutADocument) {
    sheet = "speed,7\n";
    // The registered name is what SetDataType refers to. Initialize then creates the object
    // itself, so this test never calls BindData and reads the result through config.data().
    config.RegisterDataType<TuningConfig>("TuningConfig");
    config.SetDataType("TuningConfig");
    Outcome outcome;
    config.Initialize([&] { ++outcome.completions; },
                      [&](const std::string& p_e) { outcome.failures.push_back(p_e); });
    ASSERT_TRUE(PumpUntil(engine, [&] { return outcome.Done(); }));
    ASSERT_NE(config.data(), nullptr);
    EXPECT_EQ(dynamic_cast<TuningConfig*>(config.data())->speed, 7);

    // This component gets no document id and a type name that was never registered. The unknown
    // type only logs a warning; the missing id is what calls the failure.
    GoogleSheetRemoteConfig& bare =
        engine.CreateObject("Bare").AddComponent<GoogleSheetRemoteConfig>();
    bare.SetDataType("NoSuchConfig");
    std::vector<std::string> failures;
    bare.Initialize([] { ADD_FAILURE() << "no document, no completion"; },
                    [&](const std::string& p_e) { failures.push_back(p_e); });
    // No frame runs between Initialize and this check, so the failure must be called before
    // Initialize returns. Comparing the whole vector also proves that it came once.
    EXPECT_EQ(failures,
              (std::vector<std::string>{
                  "GoogleSheetRemoteConfig not initialized document id cannot be empty."}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no configuration data class"));
    EXPECT_EQ(engine.Service<platform::HttpService>().InFlight(), 0);
}

TEST_F(GoogleSheetRemoteConfigTest, IdsThatWouldChangeTheAddressAreRefusedWithoutARequest) {
    // Pasted into the address, "&" would add a query parameter, "../" would climb out of the
    // document path and "#" would cut off the rest. The last case has a good document id, so it
    // shows that the sheet id is checked as well.
    for (const auto& [document, sheetId] : std::vector<std::pair<std::string, std::string>>{
             {"abc&gid=5", "0"}, {"../../admin", "0"}, {"abc#x", "0"}, {kDocumentId, "0&x=1"}}) {
        config.documentId = document;
        config.sheetId = sheetId;
        lastTarget.clear();
        std::vector<std::string> failures;
        config.Fetch([] { ADD_FAILURE(); },
                     [&](const std::string& p_e) { failures.push_back(p_e); });
        // Checked before any frame runs: a refusal calls the failure within Fetch. The frames that
        // follow give a request sent by mistake time to show in lastTarget.
        EXPECT_EQ(failures.size(), 1u) << document << " " << sheetId;
        engine.RunFrames(2);
        EXPECT_TRUE(lastTarget.empty());
    }
}

TEST(GoogleSheetRemoteConfigFaultTest, EveryFaultOfThePeerCallsTheFailureOnce) {
    struct Case {
        const char* label;
        std::optional<testing_support::Fault> fault;
        std::string body;  // served with 200 when there is no fault
    };
    using testing_support::Fault;
    // The first five cases take their reply from ServeFault. The others arrive with status 200 as
    // text/csv, so nothing but the content shows that they are bad. The HTML and JSON bodies hold
    // no comma, so none of their lines has a key and a value.
    const std::vector<Case> cases = {
        {"500 with HTML", Fault::Html500, ""},
        {"truncated body", Fault::Truncated, ""},
        {"huge chunked body", Fault::HugeChunked, ""},
        {"redirect loop", Fault::RedirectLoop, ""},
        {"compressed bomb", Fault::GzipBomb, ""},
        {"HTML page", std::nullopt, "<html>\n<body>Sign in</body>\n</html>\n"},
        {"JSON error", std::nullopt, R"({"error": {"code": 403}})"},
        {"NULs", std::nullopt, std::string(64, '\0')},
        {"repeated key", std::nullopt, "speed,5\nspeed,6\n"},
        {"empty", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        platform::LogCapture log;
        platform::Engine engine;
        LocalServer server;
        if (c.fault) {
            testing_support::ServeFault(server, *c.fault);
        } else {
            // The pattern matches every path, so the body is served whatever address the component
            // builds. Capturing c by reference works because the list of cases outlives the server
            // of each pass.
            server.Routes().Get(".*", [&c](const httplib::Request&, httplib::Response& p_res) {
                p_res.set_content(c.body, "text/csv");
            });
        }
        server.Start();
        auto& config = engine.CreateObject("Config").AddComponent<GoogleSheetRemoteConfig>();
        config.documentAddressBase = server.Url("/d");
        config.documentId = kDocumentId;
        auto data = std::make_shared<TuningConfig>();
        // Bound before the fetch, so the speed check below proves that a failed fetch leaves the
        // object alone. For the repeated key, a 5 or a 6 there would mean that one of the two
        // lines had been accepted.
        config.BindData(data);
        Outcome outcome;
        config.Fetch([&] { ++outcome.completions; },
                     [&](const std::string& p_e) { outcome.failures.push_back(p_e); });
        ASSERT_TRUE(PumpUntil(engine, [&] { return outcome.Done(); }));
        engine.RunFrames(3);
        EXPECT_EQ(outcome.completions, 0);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_FALSE(outcome.failures.front().empty());
        // The document id is part of the fetched address, so a message that quoted the address
        // would fail here.
        EXPECT_EQ(outcome.failures.front().find(kDocumentId), std::string::npos);
        EXPECT_EQ(data->speed, 0);
        server.Stop();
    }
}

TEST(GoogleSheetRemoteConfigSettingsTest, TheDocumentComesFromTheServiceSettings) {
    platform::Engine engine;
    auto& config = engine.CreateObject("Config").AddComponent<GoogleSheetRemoteConfig>();
    ServiceSettings settings;
    // This base has no slash at its end, while the fixture's base has one. Both must give an
    // address with a single slash before the document id.
    settings.SheetsBaseUrl = "https://docs.example.com/spreadsheets/d";
    settings.SheetsDocumentId = "abc";
    settings.SheetsSheetId = "12";
    config.Configure(settings);
    EXPECT_EQ(config.FetchUrl(),
              "https://docs.example.com/spreadsheets/d/abc/export?format=csv&gid=12");
}

}  // namespace
}  // namespace game
