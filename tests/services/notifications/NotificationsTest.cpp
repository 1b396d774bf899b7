// Local notifications: which configured entries are scheduled and how (once or repeating), and
// the in-process schedule: shown when the clock reaches them, re-armed when repeating, the same
// id replacing the earlier one; the fallback logs them, and the desktop manager hands them to a
// notification server (escaped, the same id replacing the shown one) or logs them without one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "services/notifications/AbstractNotificationsManager.h"
#include "services/notifications/DesktopNotificationsManager.h"
#include "services/notifications/FakeNotificationServer.h"
#include "services/notifications/LocalNotificationsManager.h"

namespace game {
namespace {

using namespace std::chrono_literals;

// With these options the desktop manager uses a notification server. The last test takes the
// engine's default options instead, and there it only logs.
const platform::EngineOptions kWindowed{{}, {}, 1, false};

// Records what the scheduling rules ask of a concrete manager.
class RecordingManager : public AbstractNotificationsManager {
public:
    std::vector<std::string> calls;

    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)>) override {
        p_onComplete();
    }
    using AbstractNotificationsManager::ScheduleNotification;
    // The base class has an overload of this name that takes a Notification. Without the
    // using-declaration above, this override would hide it from calls made on a RecordingManager.
    void ScheduleNotification(int p_triggerIn, const std::string& p_title, const std::string&,
                              int p_id) override {
        calls.push_back("once " + std::to_string(p_id) + " " + p_title + " in " +
                        std::to_string(p_triggerIn));
    }
    void ScheduleNotificationRepeating(int p_triggerIn, int p_interval, const std::string& p_title,
                                       const std::string&, int p_id) override {
        calls.push_back("repeating " + std::to_string(p_id) + " " + p_title + " in " +
                        std::to_string(p_triggerIn) + " every " + std::to_string(p_interval));
    }
};

TEST(NotificationRules, AnIntervalOfZeroOrLessIsOnceAndAPositiveOneRepeats) {
    struct Case {
        int interval;
        const char* expected;
    };
    // The interval alone decides: 0 and -5 both become a single showing, and the negative number
    // is not passed on. 3600 goes through unchanged as the repeat interval.
    const Case cases[] = {
        {0, "once 1 T in 60"}, {-5, "once 1 T in 60"}, {3600, "repeating 1 T in 60 every 3600"}};
    for (const Case& c : cases) {
        RecordingManager manager;
        manager.ScheduleNotification(Notification("key", false, 60, c.interval, "T", "M", 1));
        EXPECT_EQ(manager.calls, std::vector<std::string>{c.expected}) << c.interval;
    }
}

TEST(NotificationRules, KeysAndAutoScheduleWalkTheListInOrder) {
    RecordingManager manager;
    // With no entries configured, both ways of scheduling must simply do nothing.
    manager.AutoSchedule();
    manager.SchedulePredefinedNotification("chest");
    EXPECT_TRUE(manager.calls.empty());

    // Two entries share the key "chest" and differ in their second argument, the automatic flag.
    // That lets the same list show that a key picks 1 and 3, while automatic scheduling picks 2
    // and 3.
    manager.notifications = {Notification("chest", false, 10, 0, "A", "", 1),
                             Notification("daily", true, 20, 86400, "B", "", 2),
                             Notification("chest", true, 30, 0, "C", "", 3)};
    // A key schedules each entry that carries it, not just the first, and ignores the automatic
    // flag: entry 1 has it off and is scheduled all the same.
    manager.SchedulePredefinedNotification("chest");
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"once 1 A in 10", "once 3 C in 30"}));
    manager.calls.clear();
    manager.SchedulePredefinedNotification("Chest");  // ordinal: case counts
    manager.SchedulePredefinedNotification("unknown");
    EXPECT_TRUE(manager.calls.empty());
    manager.AutoSchedule();
    EXPECT_EQ(manager.calls,
              (std::vector<std::string>{"repeating 2 B in 20 every 86400", "once 3 C in 30"}));
}

class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = engine.NewObject("Notifications");
        manager = &host->AddComponent<LocalNotificationsManager>();
        engine.GetScenes().ActiveScene().AddRoot(std::move(host));
        // The manager reads the time through this function, so the tests move time by changing the
        // fixture's field and need no real waiting.
        manager->SetClock([this] { return now; });
    }
    // Looks the entry up afresh and returns a copy, so a result stays usable after later
    // scheduling or frames change the manager's list.
    std::optional<PendingNotification> Pending(int p_id) const {
        for (const PendingNotification& pending : manager->GetPending()) {
            if (pending.id == p_id)
                return pending;
        }
        return std::nullopt;
    }
    // Moves the clock on and lets a frame look at it.
    void Pass(std::chrono::seconds p_seconds) {
        // The clock moves before the frame runs, because it is the frame that compares due times
        // with it. In the other order a notification would appear one Pass late.
        now += p_seconds;
        engine.RunFrames(1);
    }

    platform::Engine engine;
    platform::LogCapture log;
    LocalNotificationsManager* manager = nullptr;
    // A fixed starting point, so that due times can be compared exactly.
    std::chrono::system_clock::time_point now{std::chrono::hours(500000)};
};

TEST_F(ScheduleTest, StartUpWarnsThatNotificationsAreOff) {
    bool completed = false;
    manager->Initialize([&] { completed = true; }, {});
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, LocalNotificationsManager::WARNING));
}

TEST_F(ScheduleTest, AOneShotIsShownWhenDueAndTheSameIdReplacesTheEarlierOne) {
    AbstractNotificationsManager& notifications = *manager;
    notifications.ScheduleNotification(60, "Chest ready", "Open it", 7);
    notifications.ScheduleNotification(30, "Other", "x", 8);
    // Takes the place of the first call because the id is the same, which leaves two entries
    // pending. The delay counts from the moment of this call, so the due time becomes now + 120 s
    // and the earlier 60 s no longer applies.
    notifications.ScheduleNotification(120, "Chest ready", "Open it now", 7);
    ASSERT_EQ(manager->GetPending().size(), 2u);
    ASSERT_TRUE(Pending(7));
    EXPECT_EQ(Pending(7)->due, now + 120s);
    EXPECT_EQ(Pending(7)->message, "Open it now");

    // One second short of 120, so 7 must still be waiting; it is also well past the replaced 60 s,
    // which would show a leftover first entry. Number 8 was due at 30 s and has been shown.
    Pass(119s);
    EXPECT_FALSE(log.Contains("Notification 7:"));
    EXPECT_TRUE(log.Contains("Notification 8: Other - x"));
    Pass(1s);
    EXPECT_EQ(log.Count("Notification 7: Chest ready - Open it now"), 1);
    // Counting by id alone as well catches a showing with the replaced text, which the full-text
    // count above would miss.
    EXPECT_EQ(log.Count("Notification 7:"), 1);
    EXPECT_TRUE(manager->GetPending().empty());
    // A single notification leaves the list once shown, so an hour later there is still just one
    // line.
    Pass(3600s);
    EXPECT_EQ(log.Count("Notification 7:"), 1);
}

TEST_F(ScheduleTest, ARepeatingOneIsSetAgainForItsNextTime) {
    manager->ScheduleNotificationRepeating(10, 3600, "Daily", "Come back", 3);
    Pass(10s);
    EXPECT_EQ(log.Count("Notification 3: Daily - Come back"), 1);
    ASSERT_TRUE(Pending(3));
    // The next due time is one whole interval after the first showing, which happened exactly on
    // time here.
    EXPECT_EQ(Pending(3)->due, now + 3600s);
    // Away for three intervals: one showing, then the next time still to come.
    Pass(3 * 3600s + 5s);
    EXPECT_EQ(log.Count("Notification 3:"), 2);
    // Measured from the first showing, the next was due at 3600 s and the clock now stands at
    // 10805 s. Due times at 7200 and 10800 s have passed too, so the next is 14400 s, which is
    // 3595 s from now. The schedule keeps its original rhythm and does not restart from the late
    // showing.
    EXPECT_EQ(Pending(3)->due, now + 3600s - 5s);
}

TEST(DesktopNotifications, WithoutASessionBusTheyAreLogged) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The text is copied because the pointer from getenv may no longer be valid once the variable
    // is changed. Afterwards bus serves only to tell whether there was a value.
    const std::string saved = bus ? bus : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    platform::Engine engine(kWindowed);
    platform::LogCapture log;
    auto host = engine.NewObject("Notifications");
    auto& manager = host->AddComponent<DesktopNotificationsManager>();
    engine.GetScenes().ActiveScene().AddRoot(std::move(host));
    manager.Initialize([] {}, {});
    EXPECT_FALSE(manager.HasServer());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, LocalNotificationsManager::WARNING));
    // A delay of 0 is due at once, but it still takes a frame to be shown. The log line below
    // carries the text as given, since the escaping is meant for a server.
    manager.ScheduleNotification(0, "Chest ready", "<b>Open</b> it", 4);
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains("Notification 4: Chest ready - <b>Open</b> it"));
    if (bus)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

// The session bus variable set for one test, and put back after it.
class SessionBus {
public:
    explicit SessionBus(const std::string& p_address) {
        // An unset variable leaves _saved without a value. The destructor can then tell "was not
        // set" from "was set" and remove the variable instead of leaving an empty one behind.
        if (const char* bus = std::getenv(kVariable))
            _saved = bus;
        ::setenv(kVariable, p_address.c_str(), 1);
    }
    ~SessionBus() {
        if (_saved)
            ::setenv(kVariable, _saved->c_str(), 1);
        else
            ::unsetenv(kVariable);
    }

private:
    static constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";
    std::optional<std::string> _saved;
};

TEST(DesktopNotifications, AServerShowsThemEscapedAndTheSameIdReplacesTheShownOne) {
    testing_support::FakeNotificationServer server;
    if (!server.Ready())
        GTEST_SKIP() << "no message bus could be started here";
    // Has to be set before the manager is initialised, as that is when it looks for a server.
    // Being declared ahead of the engine, it is put back only after the engine has gone.
    SessionBus bus(server.Address());
    platform::Engine engine(kWindowed);
    platform::LogCapture log;
    auto host = engine.NewObject("Notifications");
    auto& manager = host->AddComponent<DesktopNotificationsManager>();
    engine.GetScenes().ActiveScene().AddRoot(std::move(host));
    manager.Initialize([] {}, {});
    ASSERT_TRUE(manager.HasServer());
    // The name in this line is the one the fake gives in its GetServerInformation reply, so it
    // proves that the two really spoke to each other.
    EXPECT_TRUE(log.Contains("Desktop notifications: shown by FakeServer"));

    // The body is sent to a server that may read it as markup, so the angle brackets and the
    // ampersand must arrive as entities and be displayed as typed.
    manager.ScheduleNotification(0, "Chest ready", "Airdrop <b>ready</b> & waiting", 9);
    engine.RunFrames(1);
    manager.ScheduleNotification(0, "Chest ready", "Again", 9);
    manager.ScheduleNotification(0, "Other", "x", 10);
    engine.RunFrames(1);
    const auto shown = server.ShownSoFar();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].summary, "Chest ready");
    EXPECT_EQ(shown[0].body, "Airdrop &lt;b&gt;ready&lt;/b&gt; &amp; waiting");
    EXPECT_EQ(shown[0].replacesId, 0u);
    EXPECT_EQ(shown[1].body, "Again");
    // The manager has to remember which server id belongs to its own id. Its 9 was answered with
    // 1, so the second showing asks to replace 1; its 10 is new, sends 0 and is answered with 2.
    EXPECT_EQ(shown[1].replacesId, shown[0].id);
    EXPECT_EQ(shown[2].replacesId, 0u);
    EXPECT_NE(shown[2].id, shown[0].id);
    // A notification that the server took must not be logged in addition.
    EXPECT_FALSE(log.Contains("Notification 9:"));
    // Called while the fake server and its bus are still running; the server was declared first
    // and is therefore destroyed last.
    manager.OnDestroy();
}

TEST(DesktopNotifications, HeadlessTheyAreOnlyLoggedEvenWithAServer) {
    testing_support::FakeNotificationServer server;
    if (!server.Ready())
        GTEST_SKIP() << "no message bus could be started here";
    SessionBus bus(server.Address());
    // The default options are the whole difference from the test before: the bus address is set
    // and a server is answering, yet the manager must not use it.
    platform::Engine engine;
    platform::LogCapture log;
    auto host = engine.NewObject("Notifications");
    auto& manager = host->AddComponent<DesktopNotificationsManager>();
    engine.GetScenes().ActiveScene().AddRoot(std::move(host));
    manager.Initialize([] {}, {});
    EXPECT_FALSE(manager.HasServer());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, LocalNotificationsManager::WARNING));
    manager.ScheduleNotification(0, "Chest ready", "Open it", 4);
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains("Notification 4: Chest ready - Open it"));
    // The log line alone would not rule out that the notification was also sent, so the server's
    // own list is checked.
    EXPECT_TRUE(server.ShownSoFar().empty());
}

}  // namespace
}  // namespace game
