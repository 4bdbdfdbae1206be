// The end of the program when the X display or the window is lost under it.
#pragma once

namespace olv {

// Replaces Xlib's default handlers, which end the program with a paragraph of protocol details, by ones
// that write one line to stderr and end it at once with status 1: when the connection to the X server
// is lost (the server ended, a remote session dropped) and when the server reports an error, which for
// this program means its window was destroyed by another one. Nothing is saved then; the settings were
// saved when they changed. Call after SDL has set up its X11 video, whose own handler it replaces.
void EndOnLostDisplay();

} // namespace olv
