// The density the X11 desktop asks programs to draw at: its Xft.dpi resource.
#include "app/X11Dpi.h"

#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace olv {

std::optional<std::string> ReadXftDpi() {
    // SDL's own connection is out of reach before a window exists; a second one costs a millisecond.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    std::optional<std::string> dpi;
    // The resources that xrdb (or the desktop's settings daemon) loaded into the root window.
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        XrmDatabase database = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value{};
        if (database != nullptr && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) &&
            value.addr != nullptr) {
            dpi = std::string(value.addr, strnlen(value.addr, value.size));
        }
        if (database != nullptr) XrmDestroyDatabase(database);
    }
    XCloseDisplay(display);
    return dpi;
}

} // namespace olv
