// The end of the program when the X display or the window is lost under it.
#include "app/X11Lost.h"

#include <cstdio>
#include <unistd.h>

#include <X11/Xlib.h>

#include "app/platform/Translation.h"

namespace olv {
namespace {

// The status of every end the program did not choose, as with Xlib's own handlers.
constexpr int kLostStatus = 1;

const char* NameOf(Display* display) {
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    return name != nullptr ? name : "";
}

// Xlib ends the program if this returns, so it never does; _exit skips handlers that could talk to the
// lost server again and hang.
extern "C" int OnConnectionLost(Display* display) {
    std::fprintf(stderr, "%s\n",
                 // TRANSLATORS: %1$s is the name of the display, as ":0".
                 Format(_("Olvendra: the connection to the X display \"%1$s\" was lost; ending (the settings "
                          "were saved when they changed)."),
                        {NameOf(display)})
                     .c_str());
    std::fflush(stderr);
    ::_exit(kLostStatus);
}

extern "C" int OnProtocolError(Display* display, XErrorEvent* error) {
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(
        stderr, "%s\n",
        // TRANSLATORS: %1$s is the name of the display, as ":0"; %2$s is the X server's error.
        Format(_("Olvendra: the X display \"%1$s\" refused a request of the game's window (%2$s), which "
                 "another program may have destroyed; ending (the settings were saved when they "
                 "changed)."),
               {NameOf(display), text})
            .c_str());
    std::fflush(stderr);
    ::_exit(kLostStatus);
}

} // namespace

void EndOnLostDisplay() {
    XSetIOErrorHandler(OnConnectionLost);
    XSetErrorHandler(OnProtocolError);
}

} // namespace olv
