// The desktop's word on a running screen reader: a session bus of the test's own (dbus-daemon) with a
// stand-in for the accessibility bus's status, and GNOME's setting in GLib's in-memory settings.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gio/gio.h>
#include <string>
#include <thread>

#include "app/ScreenReader.h"
#include "tests/support/Required.h"

namespace olv {
namespace {

std::atomic<bool> gEnabled{false};

constexpr const char* kStatusInterface = "<node><interface name='org.a11y.Status'>"
                                         "<property name='ScreenReaderEnabled' type='b' access='readwrite'/>"
                                         "<property name='IsEnabled' type='b' access='readwrite'/>"
                                         "</interface></node>";

GVariant* GetStatus(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                    GError**, gpointer) {
    return g_variant_new_boolean(std::string(property) == "ScreenReaderEnabled" && gEnabled.load());
}

// The accessibility bus's status object on its own connection, served by a thread of its own.
class StatusService {
public:
    explicit StatusService(const std::string& address) {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kStatusInterface, nullptr);
        static const GDBusInterfaceVTable vtable = {nullptr, GetStatus, nullptr, {}};
        g_dbus_connection_register_object(connection_, "/org/a11y/bus", node->interfaces[0], &vtable, nullptr,
                                          nullptr, nullptr);
        g_dbus_node_info_unref(node);
        GVariant* owned = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.a11y.Bus", 4u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (owned != nullptr) g_variant_unref(owned);
        g_main_context_pop_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
    }
    ~StatusService() {
        g_main_loop_quit(loop_);
        thread_.join();
        g_object_unref(connection_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    bool Connected() const { return connection_ != nullptr; }

private:
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
    std::thread thread_;
};

TEST(ScreenReader, TheAccessibilityBusAndGnomesSettingAreAsked) {
    // GNOME's setting from GLib's in-memory settings, false until the test sets it.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // 1. No session bus at all: no reader, and no bus is launched to ask.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(ScreenReaderRunning());
    // 2. A session bus of the test's own, without the accessibility bus: nothing is started to answer.
    FILE* daemon =
        popen("exec dbus-daemon --session --nofork --print-address=1 --print-pid=1 2>/dev/null", "r");
    char address[512] = {};
    char pid[32] = {};
    if (daemon == nullptr || std::fgets(address, sizeof address, daemon) == nullptr ||
        std::fgets(pid, sizeof pid, daemon) == nullptr) {
        if (daemon != nullptr) pclose(daemon);
        OLV_MISSING("dbus-daemon does not start (bash scripts/deps.sh test)");
    }
    std::string bus = address;
    bus.erase(bus.find_last_not_of("\r\n") + 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    EXPECT_FALSE(ScreenReaderRunning());
    {
        // 3. The status says no, then yes.
        StatusService status(bus);
        ASSERT_TRUE(status.Connected());
        EXPECT_FALSE(ScreenReaderRunning());
        gEnabled = true;
        EXPECT_TRUE(ScreenReaderRunning());
        gEnabled = false;
    }
    // 4. GNOME's setting alone, where its schema is installed.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source != nullptr
            ? g_settings_schema_source_lookup(source, "org.gnome.desktop.a11y.applications", TRUE)
            : nullptr;
    if (schema != nullptr) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        EXPECT_FALSE(ScreenReaderRunning());
        g_settings_set_boolean(settings, "screen-reader-enabled", TRUE);
        EXPECT_TRUE(ScreenReaderRunning());
        g_object_unref(settings);
        g_settings_schema_unref(schema);
    }
    kill(std::atoi(pid), SIGTERM);
    pclose(daemon);
}

} // namespace
} // namespace olv
