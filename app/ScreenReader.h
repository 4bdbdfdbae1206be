// Whether the desktop says that a screen reader is running: the game then speaks without being asked.
#pragma once

namespace olv {

// Asks the session bus, without starting anything on it: the accessibility bus's ScreenReaderEnabled
// (interface org.a11y.Status of org.a11y.Bus, which Orca and the desktops set), then GNOME's setting
// org.gnome.desktop.a11y.applications screen-reader-enabled where its schema is installed. False when
// there is no session bus, nothing answers within half a second, or neither says so.
bool ScreenReaderRunning();

} // namespace olv
