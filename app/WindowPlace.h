// Where the window opens on the screen.
#pragma once

#include <cstdint>

namespace olv {

struct ScreenRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
};

struct WindowPlace {
    int32_t X = 0;
    int32_t Y = 0;
};

// The top left corner of a width x height window: centred on the display, then moved as little as
// needed to lie inside the usable area (the display less its panels). A window wider or taller than the
// usable area keeps its top right corner inside it, where the close box is, and overhangs to the left
// and at the bottom. A usable area of no size counts as the whole display.
WindowPlace PlaceWindow(int32_t width, int32_t height, const ScreenRect& display, const ScreenRect& usable);

} // namespace olv
