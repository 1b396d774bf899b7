#pragma once
// The game's contract for local notifications: a configured list scheduled on request, and the
// two scheduling operations a concrete manager gives on the device. Found by
// app()->GetExtension<AbstractNotificationsManager>(), which may be null.
#include <chrono>
#include <string>
#include <vector>

#include "app/AppExtension.h"
#include "services/notifications/Notification.h"

namespace game {

// A notification waiting for its time.
struct PendingNotification {
    int id = 0;
    std::string title;
    std::string message;
    int interval = 0;                           // seconds; 0 or less: shown once
    std::chrono::system_clock::time_point due;  // the next showing
};

class AbstractNotificationsManager : public AppExtension {
public:
    std::vector<Notification> notifications;  // configuration; does not change at run time

    // Shows p_title and p_message once, p_triggerInSeconds from now; replaces any notification
    // with the same id, waiting or shown.
    virtual void ScheduleNotification(int p_triggerInSeconds, const std::string& p_title,
                                      const std::string& p_message, int p_id) = 0;
    // The same, then again every p_intervalSeconds.
    virtual void ScheduleNotificationRepeating(int p_triggerInSeconds, int p_intervalSeconds,
                                               const std::string& p_title,
                                               const std::string& p_message, int p_id) = 0;
    // What is waiting, by id; empty where the manager keeps no schedule.
    virtual std::vector<PendingNotification> GetPending() const { return {}; }

    // Every entry of notifications with autoSchedule, in list order.
    void AutoSchedule();
    // Every entry whose veltraneId equals p_veltraneId, in list order.
    void SchedulePredefinedNotification(const std::string& p_veltraneId);
    // Once when its interval is 0 or less, else repeating.
    void ScheduleNotification(const Notification& p_notification);
};

}  // namespace game
