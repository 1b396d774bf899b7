/*
 * Stands in for a notification service by writing to the log: a warning at start-up, then one line
 * for each notification the schedule hands to Show.
 */
#include "services/notifications/LocalNotificationsManager.h"

#include "platform/Log.h"

namespace game {

// For example, id 7 with title Hello and message Come back gives "Notification 7: Hello - Come
// back".
std::string NotificationLogLine(const PendingNotification& p_notification) {
    return "Notification " + std::to_string(p_notification.id) + ": " + p_notification.title +
           " - " + p_notification.message;
}

void LocalNotificationsManager::Initialize(std::function<void()> p_onComplete,
                                           std::function<void(const std::string&)>) {
    platform::Log::Warning(WARNING);
    if (p_onComplete)
        p_onComplete();
}

void LocalNotificationsManager::Show(const PendingNotification& p_notification) {
    platform::Log::Info(NotificationLogLine(p_notification));
}

}  // namespace game
