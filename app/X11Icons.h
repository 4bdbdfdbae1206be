// The window's icon in several sizes for X11 desktops, which pick the size they need.
#pragma once

#include <initializer_list>
#include <vector>

#include "app/platform/Bitmap.h"

struct SDL_Window;

namespace olv {

// Sets the _NET_WM_ICON property of an X11 window to all the given pictures. Does nothing for a window
// of another video driver.
void SetX11Icons(SDL_Window* window, std::initializer_list<const Bitmap*> icons);

// The property's content: for each picture its width, its height and then its pixels as opaque ARGB,
// rows from the top. Xlib takes 32-bit items in longs.
std::vector<long> NetWmIconData(std::initializer_list<const Bitmap*> icons);

} // namespace olv
