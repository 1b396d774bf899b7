#pragma once
// The local-notifications manager where the device offers no notification service (and in
// headless runs): it says so once at start-up, keeps the schedule all the same and writes each
// notification to the log when it is due.
#include <functional>
#include <string>

#include "services/notifications/ScheduledNotificationsManager.h"

namespace game {

class LocalNotificationsManager : public ScheduledNotificationsManager {
public:
    static constexpr const char* WARNING =
        "Local notifications are off: no notification service on this device";

    // Logs WARNING and completes; never fails.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

protected:
    void Show(const PendingNotification& p_notification) override;
};

// The log line of a notification shown without a notification service.
std::string NotificationLogLine(const PendingNotification& p_notification);

}  // namespace game
