// Event tracking against a local warehouse: the envelope, the endpoint, one request at a time in
// order, failures that never stop the queue, the same authentication on every request, and no
// secret in any log line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/BasicAuthHandler.h"
#include "services/DwhService.h"
#include "services/LoginEvent.h"
#include "services/PrototypeTracking.h"
#include "services/RegistrationEvent.h"
#include "support/Faults.h"
#include "support/LocalServer.h"
#include "support/Pump.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using platform::Json;
using platform::LogLevel;
using testing_support::LocalServer;
using testing_support::PumpUntil;

// The expected Basic header in the envelope test is the Base64 of these two joined by a colon, so
// changing either one means changing that literal as well.
constexpr const char* kUser = "trk-user-abc";
constexpr const char* kPassword = "S3cretPassw0rdForTheWarehouse99";

// Holds copies of the request's fields, because the tests read them after the server's handler has
// returned.
struct Received {
    std::string path;
    std::string authorization;
    std::string contentType;
    std::string body;
};

// A warehouse that answers each event by its name: "fail" with 500, "moved" with a redirect,
// anything else with 200. It notes whether two requests were ever in flight together.
class Warehouse {
public:
    Warehouse() {
        // The group captures what follows /dwh/, for example "zd-project.fail", and the suffix
        // after the dot picks the answer. Both routes are in place before the server starts.
        server.Routes().Post(
            "/dwh/(.*)", [this](const httplib::Request& p_req, httplib::Response& p_res) {
                // The first request raises the counter to 1. A second one arriving during the 20
                // ms sleep raises it to 2 and sets the flag, which is never cleared again.
                if (++inFlight > 1)
                    overlapped = true;
                std::this_thread::sleep_for(20ms);  // room for a second request to sneak in
                {
                    // Handlers run on the server's threads while the test polls from its own. The
                    // request is noted before its response is sent, so Count can reach its target
                    // while the client is still waiting for the answer.
                    std::lock_guard lock(mutex);
                    received.push_back({p_req.path, p_req.get_header_value("Authorization"),
                                        p_req.get_header_value("Content-Type"), p_req.body});
                }
                const std::string target = p_req.matches[1];
                if (target.ends_with(".fail")) {
                    p_res.status = 500;
                    p_res.set_content("<html>down</html>", "text/html");
                } else if (target.ends_with(".moved")) {
                    p_res.set_redirect("/elsewhere");
                } else {
                    p_res.set_content("{}", "application/json");
                }
                // Lowered before the handler returns, and so before the response leaves. A client
                // that waits for each response can therefore never be counted as overlapping.
                --inFlight;
            });
        server.Routes().Post(
            "/elsewhere", [this](const httplib::Request&, httplib::Response&) { followed = true; });
        server.Start();
    }
    // Returns a copy made under the lock, so a test can index into it while the server may still
    // be adding entries.
    std::vector<Received> All() {
        std::lock_guard lock(mutex);
        return received;
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return received.size();
    }

    LocalServer server;
    std::mutex mutex;
    std::vector<Received> received;
    std::atomic<int> inFlight{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> followed{false};
};

// An event class whose name was given: the tracking posts it with that name.
class NamedEvent : public DwhEventBase {
public:
    // The default tag lets the derived events be built without arguments; they then inherit a
    // payload with an empty tag.
    explicit NamedEvent(std::string p_tag = "") : tag(std::move(p_tag)) {}
    static DwhEventAttribute Attribute() { return DwhEventAttribute("named"); }
    Json ToJson() const override { return Json{{"tag", tag}}; }
    std::string tag;
};
class FailingEvent : public NamedEvent {
public:
    // A static function is hidden by the derived class, not overridden, so the name depends on the
    // type handed to Add. FailingEvent gives "fail" even though its payload comes from NamedEvent.
    static DwhEventAttribute Attribute() { return DwhEventAttribute("fail"); }
};
class MovedEvent : public NamedEvent {
public:
    static DwhEventAttribute Attribute() { return DwhEventAttribute("moved"); }
};
// No name: never sent.
class NamelessEvent : public DwhEventBase {
public:
    Json ToJson() const override { return Json::object(); }
};

class EventTrackingTest : public ::testing::Test {
protected:
    // Builds a tracking aimed at the local warehouse, with the three named test events registered.
    // Passing nullopt gives a session without a player. RegistrationEvent and LoginEvent are not
    // added here, yet the tests can send them.
    std::unique_ptr<PrototypeTracking> Make(std::optional<std::string> p_player = "player-7") {
        PrototypeTracking::Endpoint endpoint{warehouse.server.Url("/dwh/"), kUser, kPassword};
        // The clock is fixed so that the envelope can be compared exactly: 1714571110 is
        // 2024-05-01T13:45:10Z.
        auto tracking = std::make_unique<PrototypeTracking>(
            engine, endpoint, "zd-project", std::move(p_player), "1.2.3", "com.example.zd",
            [] { return std::chrono::system_clock::from_time_t(1714571110); });
        tracking->AddEventsFromAssembly(
            DwhEventModule().Add<NamedEvent>().Add<FailingEvent>().Add<MovedEvent>());
        return tracking;
    }
    void ExpectNoSecretInLog() {
        // Dropping the first 6 characters, "Basic ", leaves the bare Base64, so the encoded
        // credentials are found even when logged without their scheme. The plain password and the
        // user:password pair are searched for as well.
        const std::string header = BasicAuthHandler::CreateAuthenticationHeader(kUser, kPassword);
        for (const auto& entry : log.Entries()) {
            for (const std::string& secret :
                 {std::string(kPassword), std::string(kUser) + ":" + kPassword, header.substr(6),
                  std::string("Authorization"), std::string("Basic ")})
                EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
        }
    }

    // Declared first, so it is already capturing when the engine and the warehouse are built and
    // still is when they are destroyed.
    platform::LogCapture log;
    platform::Engine engine;
    Warehouse warehouse;
};

TEST_F(EventTrackingTest, EachEventIsPostedInItsEnvelopeToTheProjectsEndpoint) {
    auto tracking = Make();
    tracking->Send(RegistrationEvent("SK", "sk"));
    tracking->Send(LoginEvent());
    ASSERT_TRUE(PumpUntil(engine, [&] { return warehouse.Count() == 2; }));
    const auto received = warehouse.All();
    EXPECT_EQ(received[0].path, "/dwh/zd-project.registration");
    // Compared as text and not as parsed JSON, so the order of the fields and the absence of
    // spaces are pinned as well.
    EXPECT_EQ(received[0].body,
              R"({"event_type":"registration","game_session":{"player_id":"player-7",)"
              R"("app_version":"1.2.3","identifier":"com.example.zd"},)"
              R"("event_timestamp":"2024-05-01T13:45:10Z",)"
              R"("event_data":{"country":"SK","language":"sk"}})");
    // rfind with position 0 matches only at the start, which leaves room for a charset after the
    // media type.
    EXPECT_EQ(received[0].contentType.rfind("application/json", 0), 0u);
    EXPECT_EQ(received[1].path, "/dwh/zd-project.login");
    EXPECT_EQ(Json::parse(received[1].body)["event_data"], Json::object());
    for (const Received& r : received)
        EXPECT_EQ(r.authorization,
                  "Basic dHJrLXVzZXItYWJjOlMzY3JldFBhc3N3MHJkRm9yVGhlV2FyZWhvdXNlOTk=");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EventTrackingTest, NullsAreLeftOut) {
    // Both the player and the country are missing here. Their keys must be absent altogether, and
    // the search of the raw body also catches a null anywhere else in the envelope.
    auto tracking = Make(std::nullopt);
    tracking->Send(RegistrationEvent(std::nullopt, "de"));
    ASSERT_TRUE(PumpUntil(engine, [&] { return warehouse.Count() == 1; }));
    const Json body = Json::parse(warehouse.All()[0].body);
    EXPECT_FALSE(body["game_session"].contains("player_id"));
    EXPECT_EQ(body["event_data"], (Json{{"language", "de"}}));
    EXPECT_EQ(warehouse.All()[0].body.find("null"), std::string::npos);
}

TEST_F(EventTrackingTest, EventsGoOneAtATimeInOrderAndAFailureNeverStopsTheNext) {
    auto tracking = Make();
    // The two events that fail sit between two that succeed, so the arrival of "last" shows that
    // neither failure blocked the queue.
    tracking->Send(NamedEvent("first"));
    tracking->Send(FailingEvent());
    tracking->Send(MovedEvent());
    tracking->Send(NamedEvent("last"));
    // Sending starts within Send itself: this holds before any frame has been pumped.
    EXPECT_TRUE(tracking->GetDwhService().SendInProgress());
    // Waits for the service to go idle and not for a count of 4, because the warehouse notes a
    // request before answering it and a failure can be logged only once the answer is in.
    ASSERT_TRUE(PumpUntil(engine, [&] { return !tracking->GetDwhService().SendInProgress(); }));
    const auto received = warehouse.All();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(Json::parse(received[0].body)["event_data"]["tag"], "first");
    EXPECT_EQ(received[1].path, "/dwh/zd-project.fail");
    EXPECT_EQ(received[2].path, "/dwh/zd-project.moved");
    EXPECT_EQ(Json::parse(received[3].body)["event_data"]["tag"], "last");
    EXPECT_FALSE(warehouse.overlapped) << "each request waits for the previous response";
    EXPECT_FALSE(warehouse.followed) << "a redirect would turn the POST into a GET";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "DWH SendEvent failed! eventName=fail"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "DWH SendEvent failed! eventName=moved"));
    EXPECT_EQ(log.Count("DWH SendEvent failed!"), 2);
    ExpectNoSecretInLog();
}

TEST_F(EventTrackingTest, AClassWithoutANameWarnsAtEverySendAndIsNeverPosted) {
    auto tracking = Make();
    tracking->AddEventsFromAssembly(DwhEventModule().Add<NamelessEvent>());
    // Registration and sending use different wording, so this warning does not add to the count of
    // 2 below.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Class 'NamelessEvent' has no Event attribute!"));
    tracking->Send(NamelessEvent());
    tracking->Send(NamelessEvent());
    EXPECT_EQ(log.Count("Class 'NamelessEvent' has no Event attribute and will not be send!"), 2);
    // A named event queued after the nameless ones gives the test something to wait for. The extra
    // frames then give a stray request the chance to show up.
    tracking->Send(LoginEvent());
    ASSERT_TRUE(PumpUntil(engine, [&] { return warehouse.Count() == 1; }));
    engine.RunFrames(5);
    EXPECT_EQ(warehouse.Count(), 1u);
}

TEST_F(EventTrackingTest, TransportFailuresNameTheEventAndTheErrorAndNothingSecret) {
    // The warehouse itself is the one from the fault table each time.
    using testing_support::Fault;
    std::vector<std::string> bases = {testing_support::RefusingUrl("/dwh/")};
    // Held by pointer so that each server keeps its address while the vector grows, and kept until
    // the end of the test so that every base still has its server when its turn comes.
    std::vector<std::unique_ptr<LocalServer>> servers;
    for (Fault fault : {Fault::Html500, Fault::RedirectLoop, Fault::HugeChunked}) {
        servers.push_back(std::make_unique<LocalServer>());
        testing_support::ServeFault(*servers.back(), fault);
        servers.back()->Start();
        bases.push_back(servers.back()->Url("/dwh/"));
    }
    for (const std::string& base : bases) {
        // Each base gets its own tracking, which is pumped until idle before it goes out of scope,
        // so its outcome is in the log before the next one starts.
        PrototypeTracking tracking(engine, {base, kUser, kPassword}, "zd", "p", "1", "id");
        tracking.Send(LoginEvent());
        ASSERT_TRUE(PumpUntil(engine, [&] { return !tracking.GetDwhService().SendInProgress(); }));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "DWH SendEvent failed! eventName=login ex=Failed to connect"));
    EXPECT_EQ(log.Count("DWH SendEvent failed! eventName=login"), 3)
        << "the refused, the 500 and the redirect; a 200 whose reply runs on is delivered";
    ExpectNoSecretInLog();
}

TEST_F(EventTrackingTest, WithoutAnEndpointOnlyTheNewestEventsAreKept) {
    PrototypeTracking tracking(engine, {"", kUser, kPassword}, "zd", "p", "1", "id");
    // Three more than the limit: the first MAX_UNSENT events fill the queue, and each of the last
    // three pushes out the oldest one with one log line.
    for (std::size_t i = 0; i < DwhService::MAX_UNSENT + 3; ++i)
        tracking.Send(LoginEvent());
    engine.RunFrames(3);
    EXPECT_EQ(tracking.GetDwhService().Queued(), DwhService::MAX_UNSENT);
    EXPECT_FALSE(tracking.GetDwhService().SendInProgress());
    EXPECT_EQ(log.Count("DWH queue full without an endpoint; dropped the oldest event: login"), 3);
    EXPECT_EQ(warehouse.Count(), 0u);
}

TEST(BasicAuthHandlerTest, TheHeaderIsBasicWithStandardBase64OfUserColonPassword) {
    EXPECT_EQ(BasicAuthHandler::CreateAuthenticationHeader("Aladdin", "open sesame"),
              "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(BasicAuthHandler::CreateAuthenticationHeader("", ""), "Basic Og==");
    BasicAuthHandler handler("u", "p");
    platform::HttpRequest request;
    handler.Prepare(request);
    // Prepare appends and does not replace: the second call on the same request leaves two
    // headers. A request should therefore be prepared once. "dTpw" is the Base64 of "u:p".
    handler.Prepare(request);
    EXPECT_EQ(request.headers.size(), 2u);
    EXPECT_EQ(request.headers[0],
              (std::pair<std::string, std::string>("Authorization", "Basic dTpw")));
}

TEST(PrototypeTrackingTest, TimestampsAreUtcToTheSecond) {
    EXPECT_EQ(PrototypeTracking::FormatTimestamp(std::chrono::system_clock::from_time_t(0)),
              "1970-01-01T00:00:00Z");
    // The fraction is cut off and not rounded: 999 ms past second 10 still prints as 10.
    EXPECT_EQ(PrototypeTracking::FormatTimestamp(
                  std::chrono::system_clock::from_time_t(1714571110) + 999ms),
              "2024-05-01T13:45:10Z");
}

}  // namespace
}  // namespace game
