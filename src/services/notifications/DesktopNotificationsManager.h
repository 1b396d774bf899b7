#pragma once
// Local notifications on a Linux desktop: each due notification becomes a desktop notification
// through libnotify when a notification server answers on the session bus, and a log line when
// none does. A notification with the id of one already shown replaces it on the screen. In a
// headless engine it never asks for a server and is the plain fallback, so that tests raise no
// desktop popups while the scene stays the same in both modes.
#include <functional>
#include <map>
#include <string>

#include "services/notifications/LocalNotificationsManager.h"

typedef struct _NotifyNotification NotifyNotification;

namespace game {

class DesktopNotificationsManager : public LocalNotificationsManager {
public:
    static constexpr const char* APP_NAME = "Zombie Defense";

    ~DesktopNotificationsManager() override;

    // Looks for a notification server and completes; never fails.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;
    bool HasServer() const { return _serverAnswers; }
    void OnDestroy() override;

protected:
    void Show(const PendingNotification& p_notification) override;

private:
    void Release();

    bool _serverAnswers = false;
    std::map<int, NotifyNotification*> _shown;  // owned references, by id
};

}  // namespace game
