/*
 * Shows due notifications through libnotify, or through the base class's log line when no server
 * answers. Initialize decides this once and records it in _serverAnswers, which Show and Release
 * then follow. Shown notifications are kept by id so that a later one can update the same object.
 * Release gives back these references and closes libnotify.
 */
#include "services/notifications/DesktopNotificationsManager.h"

#include <cstdlib>
#include <utility>

#include <libnotify/notify.h>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {
namespace {

// The body may be read as markup by the server: the texts are escaped, never interpreted.
std::string Escaped(const std::string& p_text) {
    // The call returns a new buffer that the caller must free, so the text is copied into a string
    // before g_free.
    gchar* escaped = g_markup_escape_text(p_text.c_str(), static_cast<gssize>(p_text.size()));
    std::string result = escaped ? escaped : "";
    g_free(escaped);
    return result;
}

}  // namespace

DesktopNotificationsManager::~DesktopNotificationsManager() {
    Release();
}

void DesktopNotificationsManager::OnDestroy() {
    Release();
}

// Runs from both OnDestroy and the destructor; the emptied map and cleared flag make the second
// run do nothing. The notifications are released before libnotify is closed.
void DesktopNotificationsManager::Release() {
    for (auto& [id, notification] : _shown)
        g_object_unref(notification);
    _shown.clear();
    if (_serverAnswers)
        notify_uninit();
    _serverAnswers = false;
}

void DesktopNotificationsManager::Initialize(std::function<void()> p_onComplete,
                                             std::function<void(const std::string&)> p_onFailed) {
    // Leaves _serverAnswers false, so Show keeps to the log as well.
    if (GetEngine().IsHeadless()) {
        LocalNotificationsManager::Initialize(std::move(p_onComplete), std::move(p_onFailed));
        return;
    }
    // Without a session bus there is no server to ask, and asking would try to start a bus.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The tests run left to right, so notify_init is not reached when the address is unset or
    // empty.
    if (bus && *bus && notify_init(APP_NAME)) {
        char* name = nullptr;
        char* vendor = nullptr;
        char* version = nullptr;
        char* specVersion = nullptr;
        // libnotify being initialised does not prove that a server is running; this question does.
        // When it fails, notify_uninit undoes the init here, because Release skips it while the
        // flag is false.
        _serverAnswers = notify_get_server_info(&name, &vendor, &version, &specVersion);
        if (_serverAnswers)
            platform::Log::Info(std::string("Desktop notifications: shown by ") +
                                (name ? name : "a notification server"));
        else
            notify_uninit();
        // The strings belong to the caller, and g_free accepts those still null.
        g_free(name);
        g_free(vendor);
        g_free(version);
        g_free(specVersion);
    }
    // The same words as headless when nothing can show them, so both runs log alike.
    if (!_serverAnswers)
        platform::Log::Warning(WARNING);
    if (p_onComplete)
        p_onComplete();
}

void DesktopNotificationsManager::Show(const PendingNotification& p_notification) {
    if (!_serverAnswers) {
        LocalNotificationsManager::Show(p_notification);
        return;
    }
    const std::string body = Escaped(p_notification.message);
    // A reference to the map's slot: an unknown id creates a null entry, and the assignment below
    // stores the new object straight into the map, which then owns it.
    NotifyNotification*& notification = _shown[p_notification.id];
    if (notification)
        notify_notification_update(notification, p_notification.title.c_str(), body.c_str(),
                                   nullptr);
    else
        notification = notify_notification_new(p_notification.title.c_str(), body.c_str(), nullptr);
    GError* error = nullptr;
    // Needed after an update too, since updating changes only the object and not the screen. On
    // failure the text goes to the log, and error may still be null if no object was made.
    if (!notification || !notify_notification_show(notification, &error)) {
        platform::Log::Warning(std::string("Desktop notifications: could not show it (") +
                               (error && error->message ? error->message : "no reason given") +
                               "); " + NotificationLogLine(p_notification));
        if (error)
            g_error_free(error);
    }
}

}  // namespace game
