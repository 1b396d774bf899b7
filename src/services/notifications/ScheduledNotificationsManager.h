#pragma once
// Keeps the schedule of local notifications in the process and shows each one when the real
// clock reaches it, checked every frame; repeating ones are set again for their next time. A
// notification scheduled with the id of a waiting one takes its place. How one is shown is the
// concrete manager's.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "services/notifications/AbstractNotificationsManager.h"

namespace game {

class ScheduledNotificationsManager : public AbstractNotificationsManager {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The wall clock unless a test gives another.
    void SetClock(Clock p_clock) { _clock = std::move(p_clock); }

    using AbstractNotificationsManager::ScheduleNotification;
    void ScheduleNotification(int p_triggerInSeconds, const std::string& p_title,
                              const std::string& p_message, int p_id) override;
    void ScheduleNotificationRepeating(int p_triggerInSeconds, int p_intervalSeconds,
                                       const std::string& p_title, const std::string& p_message,
                                       int p_id) override;
    std::vector<PendingNotification> GetPending() const override { return _pending; }

    // Shows what is due now.
    void ShowDue();
    void Update() override;

protected:
    // Shows one notification now; a shown one with the same id is replaced.
    virtual void Show(const PendingNotification& p_notification) = 0;

private:
    std::chrono::system_clock::time_point Now() const;
    void Add(PendingNotification p_notification);

    Clock _clock;
    std::vector<PendingNotification> _pending;  // in scheduling order
};

}  // namespace game
