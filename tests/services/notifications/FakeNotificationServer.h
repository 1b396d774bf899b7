/*
 * Starts a private message bus and answers the notification interface on it, so that code under
 * test can talk to a real D-Bus connection without touching the user's desktop. The constructor
 * spawns the daemon, reads the bus address from its output, starts the server thread and blocks
 * until that thread has gained the bus name or failed. From then on the thread's main loop handles
 * the calls and adds each Notify to a list that the test copies out under a mutex. Destruction
 * goes the other way: loop, thread, then daemon.
 */
#pragma once
// A desktop notification server for tests: a message bus of the test's own (a dbus-daemon it
// starts, ended by its pid afterwards) with an object on its own thread that answers as a
// notification server does and records every notification it is asked to show.
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class FakeNotificationServer {
public:
    // One Notify call as received. replacesId is what the client sent, 0 for a new notification;
    // id is what the server answered.
    struct Shown {
        std::string summary;
        std::string body;
        unsigned replacesId = 0;
        unsigned id = 0;
    };

    // Starts the bus and the server; Ready() says whether both came up.
    FakeNotificationServer() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe, which is where
        // --print-address=1 writes the bus address.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // With --nofork the daemon stays in the spawned process, so the pid kept in _daemon is the
        // one to signal and wait for later.
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                        const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"),
                        nullptr};
        // posix_spawnp returns an error number, 0 on success. After a failure _daemon is put back
        // to 0, so the destructor signals no process.
        if (::posix_spawnp(&_daemon, "dbus-daemon", &actions, nullptr, argv, environ) != 0)
            _daemon = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent's write end is closed by now. If the daemon exits without printing, fgets
        // therefore sees end of file instead of blocking for good.
        if (FILE* out = ::fdopen(fds[0], "r")) {
            char line[512];
            if (_daemon > 0 && std::fgets(line, sizeof line, out))
                _address = Trim(line);
            std::fclose(out);
        } else {
            ::close(fds[0]);
        }
        if (_address.empty() || _daemon <= 0)
            return;
        _thread = std::thread([this] { Run(); });
        std::unique_lock lock(_mutex);
        // The predicate covers the case where the thread reports before this wait begins; the
        // notification alone would then be missed.
        _changed.wait(lock, [this] { return _started; });
    }
    // The order matters. Quitting the loop lets Run finish its clean-up, the join waits for that,
    // and only then is the daemon stopped, so the connection is closed while its bus still exists.
    // waitpid collects the child so that no zombie remains.
    ~FakeNotificationServer() {
        if (_loop)
            g_main_loop_quit(_loop);
        if (_thread.joinable())
            _thread.join();
        if (_daemon > 0) {
            ::kill(_daemon, SIGTERM);
            ::waitpid(_daemon, nullptr, 0);
        }
    }
    // The thread and the D-Bus callbacks hold this object's address, so it must not be copied;
    // deleting the copies also rules out moves.
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

    bool Ready() const { return _ready; }
    const std::string& Address() const { return _address; }
    // Returns a copy made under the lock, because the server thread may add to the list while the
    // test reads it.
    std::vector<Shown> ShownSoFar() {
        std::lock_guard lock(_mutex);
        return _shown;
    }

private:
    static std::string Trim(std::string p_text) {
        while (!p_text.empty() && (p_text.back() == '\n' || p_text.back() == '\r'))
            p_text.pop_back();
        return p_text;
    }

    void Run() {
        GMainContext* context = g_main_context_new();
        // GDBus delivers callbacks to the context that is the thread's default when the object is
        // registered and the name requested. Pushing this one first brings them all to this
        // thread.
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            _address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
        guint object = 0, name = 0;
        if (connection && node) {
            static const GDBusInterfaceVTable vtable{
                &FakeNotificationServer::OnCall, nullptr, nullptr, {}};
            object = g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                                       node->interfaces[0], &vtable, this, nullptr,
                                                       nullptr);
            // The object is registered before the name is requested, so a client that finds the
            // name also finds something to answer it.
            name = g_bus_own_name_on_connection(connection, "org.freedesktop.Notifications",
                                                G_BUS_NAME_OWNER_FLAGS_NONE,
                                                &FakeNotificationServer::OnNameAcquired,
                                                &FakeNotificationServer::OnNameLost, this, nullptr);
            _loop = g_main_loop_new(context, FALSE);
            g_main_loop_run(_loop);
        } else {
            // A failure has to be reported as well, or the constructor would wait for ever.
            Started(false);
        }
        if (name)
            g_bus_unown_name(name);
        if (object)
            g_dbus_connection_unregister_object(connection, object);
        if (node)
            g_dbus_node_info_unref(node);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (_loop)
            g_main_loop_unref(_loop);
        g_clear_error(&error);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    // Both flags change under the lock that the constructor's wait holds while it tests them, so
    // it wakes to a settled _ready.
    void Started(bool p_ready) {
        std::lock_guard lock(_mutex);
        _ready = p_ready;
        _started = true;
        _changed.notify_all();
    }
    static void OnNameAcquired(GDBusConnection*, const gchar*, gpointer p_self) {
        static_cast<FakeNotificationServer*>(p_self)->Started(true);
    }
    // Losing the name counts as a failed start only while the start is undecided. Once the name
    // was acquired, a later loss leaves _ready as it was.
    static void OnNameLost(GDBusConnection*, const gchar*, gpointer p_self) {
        auto* self = static_cast<FakeNotificationServer*>(p_self);
        if (!self->_started)
            self->Started(false);
    }

    // Runs on the server thread for each method of the interface, and each branch sends exactly
    // one reply; a client left without one would wait until its call timed out.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* p_method, GVariant* p_parameters,
                       GDBusMethodInvocation* p_invocation, gpointer p_self) {
        auto* self = static_cast<FakeNotificationServer*>(p_self);
        const std::string method = p_method;
        if (method == "GetServerInformation") {
            g_dbus_method_invocation_return_value(
                p_invocation, g_variant_new("(ssss)", "FakeServer", "zd", "1.0", "1.2"));
        } else if (method == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(p_invocation, g_variant_new("(^as)", caps));
        } else if (method == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            // "&s" borrows the text from p_parameters, so nothing is freed here, and the strings
            // are copied into Shown before the call ends. The remaining arguments are not read.
            g_variant_get_child(p_parameters, 0, "&s", &app);
            g_variant_get_child(p_parameters, 1, "u", &replaces);
            g_variant_get_child(p_parameters, 2, "&s", &icon);
            g_variant_get_child(p_parameters, 3, "&s", &summary);
            g_variant_get_child(p_parameters, 4, "&s", &body);
            Shown shown{summary ? summary : "", body ? body : "", replaces, 0};
            {
                std::lock_guard lock(self->_mutex);
                // A replacement keeps the id it names, and a new notification takes the next one.
                // Notify calls replacing 0, 1 and 0 get the ids 1, 1 and 2.
                shown.id = replaces ? replaces : ++self->_lastId;
                self->_shown.push_back(shown);
            }
            // Sent after the entry is stored, so a client that has its answer can count on
            // ShownSoFar containing the notification.
            g_dbus_method_invocation_return_value(p_invocation, g_variant_new("(u)", shown.id));
        } else {
            // A null value sends an empty reply, which suits CloseNotification.
            g_dbus_method_invocation_return_value(p_invocation, nullptr);
        }
    }

    // GDBus checks incoming calls against this description before OnCall sees them, so the child
    // types read there must agree with the arguments listed here.
    static constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/>
      <arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
  </interface>
</node>)";

    std::string _address;
    pid_t _daemon = 0;
    std::thread _thread;
    GMainLoop* _loop = nullptr;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _started = false;
    bool _ready = false;
    // Raised before use, so ids start at 1 and 0 keeps its meaning of "replaces nothing".
    unsigned _lastId = 0;
    std::vector<Shown> _shown;
};

}  // namespace testing_support
