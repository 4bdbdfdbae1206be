// The window's icon in several sizes for X11 desktops, which pick the size they need.
#include "app/X11Icons.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace olv {

// Each picture adds 2 + Width × Height items, so a 16 x 16 and a 32 x 32 icon give 2 + 256 + 2 +
// 1024 = 1284 longs.
std::vector<long> NetWmIconData(std::initializer_list<const Bitmap*> icons) {
    std::vector<long> data;
    for (const Bitmap* icon : icons) {
        data.push_back(icon->Width);
        data.push_back(icon->Height);
        for (int32_t y = 0; y < icon->Height; ++y) {
            for (int32_t x = 0; x < icon->Width; ++x) {
                const uint8_t* bgr = icon->PixelAt(x, y);
                // The pixel's third byte goes to bits 16-23, its second to bits 8-15 and its first
                // to bits 0-7, with the top byte always 0xFF, so no icon pixel is transparent.
                data.push_back(static_cast<long>(0xFF000000u | static_cast<uint32_t>(bgr[2]) << 16 |
                                                 static_cast<uint32_t>(bgr[1]) << 8 | bgr[0]));
            }
        }
    }
    return data;
}

void SetX11Icons(SDL_Window* window, std::initializer_list<const Bitmap*> icons) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Leaves the window unchanged when SDL cannot report its system data or the window is not an
    // X11 one.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const std::vector<long> data = NetWmIconData(icons);
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    const Atom cardinal = XInternAtom(display, "CARDINAL", False);
    // The count is in 32-bit items, not bytes, and PropModeReplace drops any icon set before.
    XChangeProperty(display, info.info.x11.window, property, cardinal, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    // Sends the request at once instead of leaving it queued in Xlib's buffer.
    XFlush(display);
#else
    (void)window;
    (void)icons;
#endif
}

} // namespace olv
