// The HTTP service against local servers: completions on the main thread, transfers at once,
// the URL rules, TLS, every limit of the fault table, and requesters that go away.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/http/HttpService.h"
#include "platform/http/Url.h"
#include "support/Faults.h"
#include "support/LocalServer.h"
#include "support/Pump.h"
#include "support/TempFolder.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing_support::Fault;
using testing_support::LocalServer;
using testing_support::PumpUntil;

// Limits small enough that a stalling peer fails within a second or two.
HttpLimits QuickLimits() {
    HttpLimits limits;
    limits.connectTimeout = 2s;
    limits.totalTimeout = 10s;
    limits.lowSpeedBytesPerSecond = 1000;
    limits.lowSpeedTime = 1s;
    limits.maxBodyBytes = 1024 * 1024;
    limits.maxRedirects = 5;
    return limits;
}

HttpRequest Get(std::string p_url, HttpLimits p_limits = QuickLimits()) {
    HttpRequest request;
    request.url = std::move(p_url);
    request.limits = p_limits;
    return request;
}

class HttpServiceTest : public ::testing::Test {
protected:
    // Sends and pumps frames until the completion ran.
    HttpResponse Exchange(HttpRequest p_request) {
        std::optional<HttpResponse> result;
        http.Send(std::move(p_request), requester, [&](const HttpResponse& p_r) { result = p_r; });
        EXPECT_TRUE(PumpUntil(engine, [&] { return result.has_value(); }));
        return result.value_or(HttpResponse{0, {}, "never completed"});
    }

    Engine engine;
    HttpService& http = engine.Service<HttpService>();
    Object requester;
};

TEST_F(HttpServiceTest, ACompletionRunsOnTheMainThreadInALaterFrameWithTheBody) {
    LocalServer server;
    std::string seenAuthorization, seenBody, seenType;
    server.Routes().Get("/sheet", [](const httplib::Request&, httplib::Response& p_res) {
        p_res.set_content("ID,Name\n1,Rifle\n", "text/csv");
    });
    server.Routes().Post("/events", [&](const httplib::Request& p_req, httplib::Response& p_res) {
        seenAuthorization = p_req.get_header_value("Authorization");
        seenType = p_req.get_header_value("Content-Type");
        seenBody = p_req.body;
        p_res.status = 204;
    });
    server.Start();

    const auto mainThread = std::this_thread::get_id();
    std::optional<HttpResponse> got;
    bool onMain = false;
    http.Send(Get(server.Url("/sheet")), requester, [&](const HttpResponse& p_r) {
        onMain = std::this_thread::get_id() == mainThread;
        got = p_r;
    });
    EXPECT_FALSE(got) << "never inside Send";
    ASSERT_TRUE(PumpUntil(engine, [&] { return got.has_value(); }));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(got->Succeeded()) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "ID,Name\n1,Rifle\n");

    HttpRequest post = Get(server.Url("/events"));
    post.method = HttpMethod::Post;
    post.body = R"({"event_type":"login"})";
    post.contentType = "application/json";
    post.headers = {{"Authorization", "Basic dXNlcjpwYXNz"}};
    const HttpResponse posted = Exchange(post);
    EXPECT_TRUE(posted.Succeeded()) << posted.error;
    EXPECT_EQ(posted.status, 204);
    EXPECT_EQ(seenBody, R"({"event_type":"login"})");
    EXPECT_EQ(seenType, "application/json");
    EXPECT_EQ(seenAuthorization, "Basic dXNlcjpwYXNz");
    EXPECT_EQ(http.InFlight(), 0);
}

TEST_F(HttpServiceTest, SeveralTransfersRunAtOnce) {
    // Each answer waits until all three requests have arrived: only parallel transfers finish.
    LocalServer server;
    std::mutex mutex;
    std::condition_variable all;
    int arrived = 0;
    server.Routes().Get("/wait", [&](const httplib::Request&, httplib::Response& p_res) {
        std::unique_lock lock(mutex);
        ++arrived;
        all.notify_all();
        const bool together = all.wait_for(lock, 5s, [&] { return arrived >= 3; });
        p_res.set_content(together ? "together" : "alone", "text/plain");
    });
    server.Start();

    std::vector<std::string> bodies;
    for (int i = 0; i < 3; ++i) {
        http.Send(Get(server.Url("/wait")), requester,
                  [&](const HttpResponse& p_r) { bodies.push_back(p_r.body); });
    }
    ASSERT_TRUE(PumpUntil(engine, [&] { return bodies.size() == 3; }));
    EXPECT_EQ(bodies, (std::vector<std::string>(3, "together")));
}

struct RefusedCase {
    const char* label;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
};

TEST_F(HttpServiceTest, AddressesAndHeadersOutsideTheRulesAreRefusedWithoutTraffic) {
    LocalServer server;
    std::atomic<int> hits{0};
    server.Routes().Get(".*", [&](const httplib::Request&, httplib::Response&) { ++hits; });
    server.Start();
    const std::string port = std::to_string(server.Port());
    const std::vector<RefusedCase> cases = {
        {"plain http to another host", "http://localhost:" + port + "/", {}},
        {"another scheme", "ftp://127.0.0.1:" + port + "/", {}},
        {"file", "file:///etc/passwd", {}},
        {"user info", "http://user:secret@127.0.0.1:" + port + "/", {}},
        {"user info over https", "https://user@example.com/", {}},
        {"not an address", "::not a url::", {}},
        {"empty", "", {}},
        {"a header with a line break", server.Url("/"), {{"X-Test", "a\r\nInjected: yes"}}},
    };
    for (const RefusedCase& c : cases) {
        HttpRequest request = Get(c.url);
        request.headers = c.headers;
        const HttpResponse r = Exchange(request);
        EXPECT_FALSE(r.Succeeded()) << c.label;
        EXPECT_EQ(r.error.rfind("request refused: ", 0), 0u) << c.label << ": " << r.error;
        EXPECT_EQ(r.error.find("secret"), std::string::npos) << c.label;
    }
    EXPECT_EQ(hits.load(), 0);
}

TEST(UrlTest, OutsideTextIsEncodedOrChecked) {
    EXPECT_EQ(Url::Encode("Enemy Group"), "Enemy%20Group");
    EXPECT_EQ(Url::Encode("A&B#C=D?/"), "A%26B%23C%3DD%3F%2F");
    EXPECT_EQ(Url::Encode("Tower-1_x.y~"), "Tower-1_x.y~");
    EXPECT_EQ(Url::Encode("\xC3\xA9"), "%C3%A9");
    EXPECT_TRUE(Url::IsToken("1AbC_d-9"));
    for (const char* bad : {"", "a b", "a/b", "a&b", "a.b", "..", "a#"})
        EXPECT_FALSE(Url::IsToken(bad)) << bad;
    EXPECT_TRUE(Url::IsDigits("0123"));
    for (const char* bad : {"", "-1", "1a", " 1"})
        EXPECT_FALSE(Url::IsDigits(bad)) << bad;
    EXPECT_EQ(Url::Mask("https://h/d/SECRET/x?SECRET", "SECRET"), "https://h/d/***/x?***");
    EXPECT_EQ(Url::Mask("nothing", ""), "nothing");
    EXPECT_EQ(Url::Refusal("https://example.com/x"), "");
    EXPECT_EQ(Url::Refusal("http://127.0.0.1:8080/x"), "");
    EXPECT_EQ(Url::Redacted("https://user:pw@example.com/a?b"), "https://example.com/a?b");
    EXPECT_EQ(Url::Redacted("https://example.com/a"), "https://example.com/a");
    EXPECT_TRUE(Url::SameOrigin("https://a.example/x", "https://a.example:443/y?z"));
    EXPECT_FALSE(Url::SameOrigin("https://a.example/x", "https://b.example/x"));
    EXPECT_FALSE(Url::SameOrigin("http://127.0.0.1:1/x", "http://127.0.0.1:2/x"));
    EXPECT_FALSE(Url::SameOrigin("https://a.example/x", "http://a.example/x"));
}

struct FaultCase {
    Fault fault;
    const char* expected;  // a piece of the error
    long status;
};

TEST_F(HttpServiceTest, EveryFaultOfAPeerFailsTheRequestWithItsReason) {
    const std::vector<FaultCase> cases = {
        {Fault::Html500, "HTTP 500", 500},
        {Fault::Truncated, "transfer closed", 200},
        {Fault::HugeChunked, "over the limit of 1048576 bytes", 200},
        {Fault::RedirectLoop, "too many redirects (more than 5)", 302},
        {Fault::SlowBody, "too slow", 200},
        {Fault::GzipBomb, "over the limit of 1048576 bytes", 200},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(testing_support::FaultName(c.fault));
        LocalServer server;
        testing_support::ServeFault(server, c.fault);
        server.Start();
        // Only the slow body is judged by its speed; the others must not trip over a busy machine.
        HttpLimits limits = QuickLimits();
        limits.lowSpeedTime = c.fault == Fault::SlowBody ? 1s : 10s;
        const HttpResponse r = Exchange(Get(server.Url("/sheet?name=Tower"), limits));
        EXPECT_FALSE(r.Succeeded());
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        EXPECT_EQ(r.status, c.status);
        server.Stop();
    }
    EXPECT_EQ(http.InFlight(), 0);
}

TEST_F(HttpServiceTest, DeadAndSilentPeersFailWithinTheirLimits) {
    const HttpResponse refused = Exchange(Get(testing_support::RefusingUrl("/")));
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_NE(refused.error.find("connect"), std::string::npos) << refused.error;

    testing_support::SilentListener silent;
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse hung = Exchange(Get(silent.Url("/")));
    EXPECT_FALSE(hung.Succeeded());
    EXPECT_EQ(hung.status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the low-speed limit ends it";

    HttpLimits tight = QuickLimits();
    tight.lowSpeedBytesPerSecond = 0;  // only the total timeout is left
    tight.totalTimeout = 300ms;
    const HttpResponse timedOut = Exchange(Get(silent.Url("/"), tight));
    EXPECT_NE(timedOut.error.find("timed out"), std::string::npos) << timedOut.error;
}

TEST_F(HttpServiceTest, RedirectsAreFollowedForGetsOnlyAndEachHopMeetsTheRules) {
    LocalServer server;
    server.Routes().Get("/hop/(\\d)", [](const httplib::Request& p_req, httplib::Response& p_res) {
        const int n = std::stoi(p_req.matches[1]);
        if (n > 0)
            p_res.set_redirect("/hop/" + std::to_string(n - 1));
        else
            p_res.set_content("arrived", "text/plain");
    });
    server.Routes().Get("/away", [](const httplib::Request&, httplib::Response& p_res) {
        p_res.set_redirect("http://example.com/sheet");
    });
    server.Routes().Post("/moved", [](const httplib::Request&, httplib::Response& p_res) {
        p_res.set_redirect("/hop/0");
    });
    // Credentials follow a redirect within their origin only.
    LocalServer other;
    std::string otherSaw = "unset";
    other.Routes().Get("/landing", [&](const httplib::Request& p_req, httplib::Response& p_res) {
        otherSaw = p_req.get_header_value("Authorization");
        p_res.set_content("landed", "text/plain");
    });
    other.Start();
    std::string sameSaw;
    server.Routes().Get("/same", [&](const httplib::Request& p_req, httplib::Response&) {
        sameSaw = p_req.get_header_value("Authorization");
    });
    server.Routes().Get("/to-same", [](const httplib::Request&, httplib::Response& p_res) {
        p_res.set_redirect("/same");
    });
    server.Routes().Get("/to-other", [&](const httplib::Request&, httplib::Response& p_res) {
        p_res.set_redirect(other.Url("/landing"));
    });
    server.Start();

    const HttpResponse five = Exchange(Get(server.Url("/hop/5")));
    EXPECT_TRUE(five.Succeeded()) << five.error;
    EXPECT_EQ(five.body, "arrived");
    const HttpResponse six = Exchange(Get(server.Url("/hop/6")));
    EXPECT_NE(six.error.find("too many redirects"), std::string::npos) << six.error;

    HttpLimits none = QuickLimits();
    none.maxRedirects = 0;
    const HttpResponse unfollowed = Exchange(Get(server.Url("/hop/1"), none));
    EXPECT_EQ(unfollowed.error, "HTTP 302 (redirects are not followed)");

    const HttpResponse away = Exchange(Get(server.Url("/away")));
    EXPECT_EQ(away.error.rfind("redirect refused: only https", 0), 0u) << away.error;

    HttpRequest withAuth = Get(server.Url("/to-same"));
    withAuth.headers = {{"authorization", "Basic c2VjcmV0"}};
    EXPECT_TRUE(Exchange(withAuth).Succeeded());
    EXPECT_EQ(sameSaw, "Basic c2VjcmV0");
    withAuth.url = server.Url("/to-other");
    EXPECT_EQ(Exchange(withAuth).body, "landed");
    EXPECT_EQ(otherSaw, "") << "another port is another origin";

    HttpRequest post = Get(server.Url("/moved"));
    post.method = HttpMethod::Post;
    post.body = "{}";
    const HttpResponse moved = Exchange(post);
    EXPECT_EQ(moved.error, "HTTP 302 (redirects are not followed)")
        << "a followed redirect would turn the POST into a GET";
}

TEST_F(HttpServiceTest, TlsVerifiesTheCertificateAndTheHostWithNoWayToTurnItOff) {
    testing_support::TempFolder folder;
    testing_support::TestCertificate certificate;
    testing_support::TestCertificate otherHost("sheets.example.com");
    certificate.WritePem(folder.Path() / "ca.pem");
    otherHost.WritePem(folder.Path() / "other.pem");
    auto serveWith = [](const testing_support::TestCertificate& p_cert) {
        auto server = std::make_unique<LocalServer>(p_cert);
        server->Routes().Get("/", [](const httplib::Request&, httplib::Response& p_res) {
            p_res.set_content("secure", "text/plain");
        });
        server->Start();
        return server;
    };
    auto good = serveWith(certificate);
    auto wrongName = serveWith(otherHost);

    const HttpResponse untrusted = Exchange(Get(good->Url("/")));
    EXPECT_FALSE(untrusted.Succeeded()) << "a self-signed certificate without the test CA";
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;

    http.SetCaFile(folder.Path() / "ca.pem");
    const HttpResponse trusted = Exchange(Get(good->Url("/")));
    EXPECT_TRUE(trusted.Succeeded()) << trusted.error;
    EXPECT_EQ(trusted.body, "secure");

    http.SetCaFile(folder.Path() / "other.pem");
    const HttpResponse mismatch = Exchange(Get(wrongName->Url("/")));
    EXPECT_FALSE(mismatch.Succeeded()) << "trusted, but issued for another host";
}

// A component that asks for something and may be destroyed before the answer.
class Asker : public Component {
public:
    int completions = 0;
    void Ask(const std::string& p_url) {
        GetEngine().Service<HttpService>().Send(Get(p_url), *this,
                                                [this](const HttpResponse&) { ++completions; });
    }
};

TEST_F(HttpServiceTest, ARequesterDestroyedMidTransferCompletesIntoNothing) {
    LocalServer server;
    std::atomic<bool> release{false};
    std::atomic<int> arrived{0};
    server.Routes().Get("/held", [&](const httplib::Request&, httplib::Response& p_res) {
        ++arrived;
        while (!release && !server.Stopping())
            std::this_thread::sleep_for(1ms);
        p_res.set_content("late", "text/plain");
    });
    server.Start();

    SceneObject& object = engine.CreateObject("Asker");
    Asker& asker = object.AddComponent<Asker>();
    asker.Ask(server.Url("/held"));
    ASSERT_TRUE(PumpUntil(engine, [&] { return arrived == 1; }));
    engine.DestroyImmediate(object);
    EXPECT_TRUE(PumpUntil(engine, [&] { return http.InFlight() == 0; }))
        << "the worker aborts a transfer whose requester is gone";
    release = true;
    engine.RunFrames(5);  // nothing may touch the freed component (ASan watches)

    // Gone after the answer arrived but before the frame that would run it.
    auto late = std::make_unique<Object>();
    int ran = 0;
    http.Send(Get(server.Url("/held")), *late, [&](const HttpResponse&) { ++ran; });
    std::this_thread::sleep_for(20ms);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (http.InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    late.reset();
    engine.RunFrames(2);
    EXPECT_EQ(ran, 0);
}

TEST_F(HttpServiceTest, ACancelledRequestNeverCompletesEvenWhenItsAnswerIsAlreadyIn) {
    LocalServer server;
    server.Routes().Get("/", [](const httplib::Request&, httplib::Response& p_res) {
        p_res.set_content("ok", "text/plain");
    });
    server.Start();
    int ran = 0;
    const HttpRequestId id =
        http.Send(Get(server.Url("/")), requester, [&](const HttpResponse&) { ++ran; });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (http.InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    http.Cancel(id);
    engine.RunFrames(2);
    EXPECT_EQ(ran, 0);
}

TEST(HttpServiceLifetimeTest, TheEngineStopsAndJoinsTheWorkerWithTransfersInFlight) {
    testing_support::SilentListener silent;
    int ran = 0;
    const auto start = std::chrono::steady_clock::now();
    {
        Engine engine;
        Object requester;
        HttpService& http = engine.Service<HttpService>();
        HttpLimits patient;
        patient.lowSpeedTime = 60s;
        for (int i = 0; i < 3; ++i)
            http.Send(Get(silent.Url("/"), patient), requester,
                      [&](const HttpResponse&) { ++ran; });
        engine.RunFrames(3);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace platform
