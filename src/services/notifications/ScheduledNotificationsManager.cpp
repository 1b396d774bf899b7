/*
 * Keeps a list of waiting notifications and shows those whose time has come. Both scheduling calls
 * end in Add, which holds one entry per id; Update runs ShowDue, which collects the due entries,
 * moves on or removes them, and then passes them to Show.
 */
#include "services/notifications/ScheduledNotificationsManager.h"

#include <algorithm>
#include <utility>

namespace game {

// A clock set in _clock replaces the system time for both scheduling and showing.
std::chrono::system_clock::time_point ScheduledNotificationsManager::Now() const {
    return _clock ? _clock() : std::chrono::system_clock::now();
}

// The old entry with this id goes first, so rescheduling restarts the wait and moves the entry to
// the end of the list.
void ScheduledNotificationsManager::Add(PendingNotification p_notification) {
    std::erase_if(_pending, [&](const PendingNotification& p_waiting) {
        return p_waiting.id == p_notification.id;
    });
    _pending.push_back(std::move(p_notification));
}

void ScheduledNotificationsManager::ScheduleNotification(int p_triggerInSeconds,
                                                         const std::string& p_title,
                                                         const std::string& p_message, int p_id) {
    ScheduleNotificationRepeating(p_triggerInSeconds, 0, p_title, p_message, p_id);
}

void ScheduledNotificationsManager::ScheduleNotificationRepeating(int p_triggerInSeconds,
                                                                  int p_intervalSeconds,
                                                                  const std::string& p_title,
                                                                  const std::string& p_message,
                                                                  int p_id) {
    // Negative values become 0: an interval of -5 means a single showing, and a trigger of -5 is
    // due at once, to be shown by a later ShowDue and not inside this call.
    Add({p_id, p_title, p_message, std::max(0, p_intervalSeconds),
         Now() + std::chrono::seconds(std::max(0, p_triggerInSeconds))});
}

void ScheduledNotificationsManager::Update() {
    ShowDue();
}

void ScheduledNotificationsManager::ShowDue() {
    if (_pending.empty())
        return;
    // Read once, so every entry is measured against the same moment.
    const auto now = Now();
    std::vector<PendingNotification> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->due > now) {
            ++it;
            continue;
        }
        // Copied before due is moved on, so Show receives the time that was reached.
        due.push_back(*it);
        if (it->interval > 0) {
            // One showing however long the game was away, then the next time still to come.
            const auto step = std::chrono::seconds(it->interval);
            // Whole intervals missed, plus one. Due at 100 with interval 60 and now 250: 150 / 60
            // gives 2, plus 1 is 3, so the next time is 280. When due equals now the result is 1,
            // so the new time is always later than now.
            const auto late = (now - it->due) / step + 1;
            it->due += step * late;
            ++it;
        } else {
            it = _pending.erase(it);
        }
    }
    // Shown after the walk: showing may schedule again.
    for (const PendingNotification& notification : due)
        Show(notification);
}

}  // namespace game
