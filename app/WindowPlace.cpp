// Where the window opens on the screen.
#include "app/WindowPlace.h"

#include <algorithm>

namespace olv {

WindowPlace PlaceWindow(int32_t width, int32_t height, const ScreenRect& display, const ScreenRect& usable) {
    const ScreenRect& area = usable.W > 0 && usable.H > 0 ? usable : display;
    // 1. Centred on the display, as when there is room.
    int32_t x = display.X + (display.W - width) / 2;
    int32_t y = display.Y + (display.H - height) / 2;
    // 2. The right edge no further right than the area's, and no further left than needed to show the
    //    whole width; a wider window overhangs on the left.
    const int32_t right = std::clamp(x + width, area.X + std::min(width, area.W), area.X + area.W);
    x = right - width;
    // 3. The top edge no higher than the area's, and no lower than needed to show the whole height; a
    //    taller window overhangs at the bottom.
    y = std::clamp(y, area.Y, area.Y + std::max(0, area.H - height));
    return {x, y};
}

} // namespace olv
