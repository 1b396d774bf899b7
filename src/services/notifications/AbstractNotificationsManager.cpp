/*
 * Walks the configured notifications and passes the chosen entries to the scheduling operations of
 * the concrete manager.
 */
#include "services/notifications/AbstractNotificationsManager.h"

namespace game {

void AbstractNotificationsManager::AutoSchedule() {
    for (const Notification& notification : notifications) {
        if (notification.autoSchedule)
            ScheduleNotification(notification);
    }
}

// Does not stop at the first match, since several entries may share the key; with no match nothing
// is scheduled.
void AbstractNotificationsManager::SchedulePredefinedNotification(const std::string& p_veltraneId) {
    for (const Notification& notification : notifications) {
        if (notification.veltraneId == p_veltraneId)
            ScheduleNotification(notification);
    }
}

// The interval picks the operation: 0 schedules a single showing, 30 one that repeats every 30
// seconds.
void AbstractNotificationsManager::ScheduleNotification(const Notification& p_notification) {
    if (p_notification.interval <= 0)
        ScheduleNotification(p_notification.triggerIn, p_notification.title, p_notification.message,
                             p_notification.id);
    else
        ScheduleNotificationRepeating(p_notification.triggerIn, p_notification.interval,
                                      p_notification.title, p_notification.message,
                                      p_notification.id);
}

}  // namespace game
