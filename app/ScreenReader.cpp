// Reading the desktop's screen-reader state from the session bus and GNOME's settings through GIO.
#include "app/ScreenReader.h"

#include <cstdlib>
#include <gio/gio.h>
#include <string>
#include <sys/stat.h>

namespace olv {

namespace {

// A bus that does not answer within this time is taken for one without a screen reader.
constexpr int kBusTimeoutMs = 500;

// Only a session bus that exists: asked for one that does not, GLib would launch a new bus daemon.
bool SessionBusExists() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime != nullptr && stat((std::string(runtime) + "/bus").c_str(), &info) == 0;
}

bool AccessibilityBusSays() {
    if (!SessionBusExists()) return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return false;
    }
    // NO_AUTO_START: asking must not start the accessibility bus on a desktop that has none.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.a11y.Status", "ScreenReaderEnabled"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusTimeoutMs, nullptr, &error);
    bool enabled = false;
    if (reply != nullptr) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        enabled = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_object_unref(bus);
    return enabled;
}

bool GnomeSettingSays() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return false;
    GSettingsSchema* schema =
        g_settings_schema_source_lookup(source, "org.gnome.desktop.a11y.applications", TRUE);
    if (schema == nullptr) return false;
    bool enabled = false;
    if (g_settings_schema_has_key(schema, "screen-reader-enabled")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        enabled = g_settings_get_boolean(settings, "screen-reader-enabled");
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return enabled;
}

} // namespace

bool ScreenReaderRunning() {
    return AccessibilityBusSays() || GnomeSettingSays();
}

} // namespace olv
