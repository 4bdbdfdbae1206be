// The density the X11 desktop asks programs to draw at: its Xft.dpi resource.
#pragma once

#include <optional>
#include <string>

namespace olv {

// The text of the Xft.dpi resource that the desktop put on the X server ("192" at 200 %), from a
// connection of its own to $DISPLAY; nothing when there is no server or no such resource.
std::optional<std::string> ReadXftDpi();

} // namespace olv
