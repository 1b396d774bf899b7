// The ads manager over a double of the mediation service: start-up calls and log lines, each
// adapter's callbacks once and only once (stray events included), a second video retiring the
// first, interstitials not ready, development mode, pause forwarding, and the key kept out of
// the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ApplicationState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "services/ads/FakeAdService.h"
#include "services/ads/IronSourceAdsManager.h"
#include "services/ads/IronSourceInterstitialEventAdapter.h"
#include "services/ads/IronSourceVideoRewardEventAdapter.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using testing::FakeAdService;

// TearDown searches each captured log message for this text, so it has to be a string that no
// ordinary log line would contain by chance.
constexpr const char* kAppKey = "app-key-7f3a9c1e55";

// What reached the caller's callbacks.
struct Outcome {
    // A count instead of a flag, so that a callback delivered twice shows up as 2. The
    // interstitial tests pass the same callback as their "closed" handler, so there it counts
    // closings.
    int rewarded = 0;
    std::vector<std::string> failures;

    // The returned function holds a pointer to this Outcome, not a copy of it. The Outcome
    // therefore has to stay in place for as long as an adapter or the service double may still
    // call back.
    std::function<void()> OnRewarded() {
        return [this] { ++rewarded; };
    }
    std::function<void(const std::string&)> OnFailed() {
        return [this](const std::string& p_reason) { failures.push_back(p_reason); };
    }
};

class AdsManagerTest : public ::testing::Test {
protected:
    // Both raw pointers are taken before their owners are moved away: the host goes to the active
    // scene and the double goes to the manager. The tests use them afterwards without owning
    // anything.
    void SetUp() override {
        auto host = engine.NewObject("Ads");
        manager = &host->AddComponent<IronSourceAdsManager>();
        engine.GetScenes().ActiveScene().AddRoot(std::move(host));
        auto fake = std::make_unique<FakeAdService>();
        service = fake.get();
        manager->AppKey = kAppKey;
        manager->SetService(std::move(fake));
    }
    // Brings the manager to its started state and then empties the recorded calls, so that a test
    // can compare the whole call list with just what it did itself. The start-up calls have a test
    // of their own.
    void Start() {
        bool completed = false;
        manager->Initialize([&] { completed = true; },
                            [](const std::string&) { FAIL() << "never fails"; });
        // Nothing runs between Initialize and this check, so completion has to be reported from
        // inside the call. A failed ASSERT here leaves only Start, not the test that called it.
        ASSERT_TRUE(completed);
        service->calls.clear();
    }
    // Runs after each test of the fixture, so the rule that the key stays out of the log is
    // checked on each path the tests take, failures and stray events included.
    void TearDown() override {
        for (const platform::LogEntry& entry : log.Entries())
            EXPECT_EQ(entry.message.find(kAppKey), std::string::npos) << entry.message;
    }

    // The order of these members matters. The engine takes the folder's path when it is built, so
    // the folder comes first, and destruction in reverse order removes the engine before its
    // folder.
    testing_support::TempFolder folder;
    platform::Engine engine{platform::EngineOptions{{}, folder.Path(), 1, true}};
    platform::LogCapture log;
    IronSourceAdsManager* manager = nullptr;
    FakeAdService* service = nullptr;
};

TEST_F(AdsManagerTest, StartUpInitialisesTheServiceWithTheKeyAndLogsWithoutIt) {
    // Frames are run first so that the number at the end of the expected log line is compared with
    // a frame count that has moved on.
    engine.RunFrames(3);
    bool completed = false;
    manager->Initialize([&] { completed = true; }, {});
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.Contains(
        platform::LogLevel::Info,
        "Initializing IronSource Ads Manager. " + std::to_string(engine.GetTime().frameCount)));
    EXPECT_TRUE(log.Contains("IronSource initialized IronSourceAdsManager"));
    // An ASSERT, because the lines below index the list and would read past its end if calls were
    // missing.
    ASSERT_EQ(service->calls.size(), 4u);
    // rfind with position 0 can match only at the start, so this is a prefix test. The id itself
    // is not fixed; the next check only asks that something follows the prefix.
    EXPECT_EQ(service->calls[0].rfind("SetUserId ", 0), 0u);
    EXPECT_GT(service->calls[0].size(), std::string("SetUserId ").size());
    EXPECT_EQ(service->calls[1], std::string("Init ") + kAppKey);
    EXPECT_EQ(service->calls[2], "ValidateIntegration");
    EXPECT_EQ(service->calls[3], "SetAdaptersDebug on");
}

// The reward is what ends the adapter's work. Opening rewards nothing, the close after the reward
// adds nothing, and the later reward and failure find no listener.
TEST_F(AdsManagerTest, AWatchedVideoRewardsOnceAndStrayEventsAfterwardsCallNothing) {
    Start();
    Outcome outcome;
    manager->ShowRewardedVideo("rewarded_1", outcome.OnRewarded(), outcome.OnFailed());
    EXPECT_EQ(service->calls, std::vector<std::string>{"ShowRewardedVideo rewarded_1"});
    service->Opened();
    EXPECT_EQ(outcome.rewarded, 0);
    service->Rewarded("rewarded_1");
    service->Closed();
    EXPECT_EQ(outcome.rewarded, 1);
    EXPECT_TRUE(
        log.Contains("Video reward succeeded: rewarded_1 IronSourceVideoRewardEventAdapter"));
    service->Rewarded("rewarded_1");
    service->ShowFailed("late");
    EXPECT_EQ(outcome.rewarded, 1);
    EXPECT_TRUE(outcome.failures.empty());
    // The log is counted as well as the callback, so a stray reward that was swallowed but still
    // logged would fail here.
    EXPECT_EQ(log.Count("Video reward succeeded: "), 1);
}

TEST_F(AdsManagerTest, AFailedVideoReportsTheReasonOnceAndNeverRewards) {
    Start();
    Outcome outcome;
    manager->ShowRewardedVideo("rewarded_1", outcome.OnRewarded(), outcome.OnFailed());
    service->ShowFailed("No fill");
    // A reward after a failure must not pay out, and a second failure must not be reported again:
    // the first final event decides the outcome.
    service->Rewarded("rewarded_1");
    service->ShowFailed("again");
    EXPECT_EQ(outcome.failures, std::vector<std::string>{"No fill"});
    EXPECT_EQ(outcome.rewarded, 0);
    EXPECT_TRUE(log.Contains("Video reward failed: No fill IronSourceVideoRewardEventAdapter"));
}

// Closing is not a final result for a video. With no reward event there is nothing to pay, and the
// player's leaving early is not reported as a failure either.
TEST_F(AdsManagerTest, AVideoClosedEarlyCallsNeitherCallback) {
    Start();
    Outcome outcome;
    manager->ShowRewardedVideo("rewarded_1", outcome.OnRewarded(), outcome.OnFailed());
    service->Opened();
    service->Closed();
    EXPECT_EQ(outcome.rewarded, 0);
    EXPECT_TRUE(outcome.failures.empty());
}

TEST_F(AdsManagerTest, ASecondVideoRetiresTheFirstAdapter) {
    Start();
    Outcome first, second;
    manager->ShowRewardedVideo("rewarded_1", first.OnRewarded(), first.OnFailed());
    // Starting the second video has to detach the first adapter from the service's events.
    // Otherwise both adapters would hear the single reward below and both callers would be paid.
    manager->ShowRewardedVideo("rewarded_2", second.OnRewarded(), second.OnFailed());
    service->Rewarded("rewarded_2");
    service->ShowFailed("stray");
    EXPECT_EQ(first.rewarded, 0);
    EXPECT_TRUE(first.failures.empty());
    EXPECT_EQ(second.rewarded, 1);
}

// The callback replaces the manager's adapter while the old adapter is still in the middle of
// calling it, so the adapter and its callback have to survive being retired from inside.
TEST_F(AdsManagerTest, ARewardCallbackMayStartTheNextVideo) {
    Start();
    Outcome next;
    int rewarded = 0;
    manager->ShowRewardedVideo("rewarded_1",
                               [&] {
                                   ++rewarded;
                                   manager->ShowRewardedVideo("rewarded_1", next.OnRewarded(),
                                                              next.OnFailed());
                               },
                               {});
    service->Rewarded("rewarded_1");
    EXPECT_EQ(rewarded, 1);
    // The event that started the second video must not count for it too. Only the next reward
    // event, fired below, may raise this to 1.
    EXPECT_EQ(next.rewarded, 0);
    service->Rewarded("rewarded_1");
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(next.rewarded, 1);
}

TEST_F(AdsManagerTest, AnInterstitialNotReadyStartsALoadAndFails) {
    Start();
    // Keeps the double from becoming ready through the load that this request starts, so the
    // request has to end in a failure and the service gets no show call.
    service->readyAfterLoad = false;
    Outcome outcome;
    manager->ShowInterstitial("interstitial_1", outcome.OnRewarded(), outcome.OnFailed());
    EXPECT_EQ(service->calls, std::vector<std::string>{"LoadInterstitial"});
    EXPECT_EQ(outcome.failures, std::vector<std::string>{"Interstitial ad is not ready yet."});
    EXPECT_EQ(outcome.rewarded, 0);
}

TEST_F(AdsManagerTest, AnInterstitialClosesOnceOrFailsOnce) {
    // One way for an interstitial to end, with what the caller and the log should then see. The
    // lambdas capture nothing and so convert to plain function pointers; a null failure means that
    // none is expected.
    struct Case {
        const char* name;
        void (*fire)(FakeAdService&);
        int closed;
        const char* failure;
        const char* line;
    };
    const Case cases[] = {
        {"closed", [](FakeAdService& p_s) { p_s.InterstitialClosed(); }, 1, nullptr,
         "Interstitial ad closed. IronSourceInterstitialEventAdapter"},
        {"load failed", [](FakeAdService& p_s) { p_s.InterstitialLoadFailed("No fill"); }, 0,
         "No fill", "Interstitial failed: No fill IronSourceInterstitialEventAdapter"},
        {"show failed", [](FakeAdService& p_s) { p_s.InterstitialShowFailed("Expired"); }, 0,
         "Expired", "Interstitial failed: Expired IronSourceInterstitialEventAdapter"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set afresh in each round, so that a round does not depend on the readiness the previous
        // show left behind.
        service->interstitialReady = true;
        service->calls.clear();
        Outcome outcome;
        manager->ShowInterstitial("interstitial_1", outcome.OnRewarded(), outcome.OnFailed());
        EXPECT_EQ(service->calls, std::vector<std::string>{"ShowInterstitial interstitial_1"});
        c.fire(*service);
        // Stray events after the first are not heard.
        service->InterstitialClosed();
        service->InterstitialShowFailed("stray");
        EXPECT_EQ(outcome.rewarded, c.closed);
        // The "stray" failure must not appear here: in the closed round the list stays empty, and
        // in the two failure rounds it holds only the first reason.
        EXPECT_EQ(outcome.failures,
                  c.failure ? std::vector<std::string>{c.failure} : std::vector<std::string>{});
        EXPECT_TRUE(log.Contains(c.line));
    }
}

TEST_F(AdsManagerTest, DevelopmentModeRewardsAndClosesAtOnceWithoutTheService) {
    Start();
    manager->DevelopmentMode = true;
    // With no video at the service, the availability check below can be true only because of
    // development mode.
    service->rewardedAvailable = false;
    Outcome video, interstitial;
    manager->ShowRewardedVideo("rewarded_1", video.OnRewarded(), video.OnFailed());
    manager->ShowInterstitial("interstitial_1", interstitial.OnRewarded(), interstitial.OnFailed());
    EXPECT_EQ(video.rewarded, 1);
    EXPECT_EQ(interstitial.rewarded, 1);
    EXPECT_TRUE(manager->IsRewardedVideoAvailable());
    EXPECT_TRUE(manager->PrepareInterstitial());
    EXPECT_TRUE(service->calls.empty());
    // Development mode must leave no listener on the service, so a real reward event afterwards
    // does not pay a second time.
    service->Rewarded("rewarded_1");
    EXPECT_EQ(video.rewarded, 1);
}

TEST_F(AdsManagerTest, PauseAndResumeReachTheServiceAndBannersAreAskedFor) {
    Start();
    auto& state = engine.Service<platform::ApplicationState>();
    // The pause is set on the engine's application state and not on the manager, which shows that
    // the manager listens to that state itself.
    state.SetPaused(true);
    state.SetPaused(false);
    manager->ShowBanner("banner_1", IAdService::BannerPosition::Bottom);
    EXPECT_EQ(service->calls,
              (std::vector<std::string>{"OnApplicationPause paused", "OnApplicationPause resumed",
                                        "LoadBanner bottom banner_1"}));
    // Dispose has to end that listening: the pause after it leaves the count at 3. The double is
    // still read afterwards, so this also relies on the service outliving Dispose.
    manager->Dispose();
    state.SetPaused(true);
    EXPECT_EQ(service->calls.size(), 3u);
}

TEST(AdAdapterStates, EachAdapterReportsItsStatesInOrder) {
    FakeAdService service;
    std::vector<std::string> states;
    // Collects the state names an adapter reports. "Requested" is expected first although no event
    // is fired for it, so creating the adapter is enough to report it.
    auto record = [&](const std::string& p_state) { states.push_back(p_state); };
    {
        IronSourceVideoRewardEventAdapter video(
            service, [] {}, {}, record);
        service.Opened();
        service.Closed();
        // Here the reward comes after the close, the reverse of the manager test. The adapter must
        // stay subscribed through a close and let go only at the reward, so the Opened that
        // follows adds no state.
        service.Rewarded("rewarded_1");
        EXPECT_FALSE(video.EventsRegistered());
        service.Opened();
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Requested", "Opened", "Closed", "Rewarded"}));
    states.clear();
    {
        IronSourceVideoRewardEventAdapter video(
            service, {}, [](const std::string&) {}, record);
        service.ShowFailed("x");
        service.ShowFailed("y");
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Requested", "Failed"}));
    states.clear();
    {
        IronSourceInterstitialEventAdapter interstitial(
            service, [] {}, {}, record);
        service.Opened();  // not an interstitial's event
        service.InterstitialClosed();
        service.InterstitialLoadFailed("late");
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Requested", "Closed"}));
    // Both adapters are out of scope by now, and their handlers must have gone with them. A
    // handler left behind would be called on a destroyed object at the next event.
    EXPECT_EQ(service.OnRewardedVideoAdRewarded.Count(), 0);
    EXPECT_EQ(service.OnInterstitialAdClosed.Count(), 0);
}

}  // namespace
}  // namespace game
