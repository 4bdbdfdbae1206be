// Bitmap filling and clipped rectangle copies.
#include "app/platform/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace olv {

void Bitmap::Fill(uint8_t blue, uint8_t green, uint8_t red) {
    for (size_t i = 0; i + 2 < Pixels.size(); i += 3) {
        Pixels[i] = blue;
        Pixels[i + 1] = green;
        Pixels[i + 2] = red;
    }
}

bool ClipCopy(int32_t dstW, int32_t dstH, int32_t& x, int32_t& y, int32_t srcW, int32_t srcH, int32_t& sx,
              int32_t& sy, int32_t& w, int32_t& h) {
    // Shift the start of whichever side begins outside its bitmap, then cut the far ends.
    const int32_t dx = std::max({0, -x, -sx});
    const int32_t dy = std::max({0, -y, -sy});
    x += dx;
    sx += dx;
    w -= dx;
    y += dy;
    sy += dy;
    h -= dy;
    w = std::min({w, dstW - x, srcW - sx});
    h = std::min({h, dstH - y, srcH - sy});
    return w > 0 && h > 0;
}

void CopyRect(Bitmap& target, int32_t x, int32_t y, const Bitmap& source, int32_t sx, int32_t sy, int32_t w,
              int32_t h) {
    if (!ClipCopy(target.Width, target.Height, x, y, source.Width, source.Height, sx, sy, w, h)) return;
    const bool sameRowsOverlap = &target == &source;
    for (int32_t j = 0; j < h; ++j) {
        // Copying a bitmap onto itself walks rows bottom-up when moving down, so no row is read after
        // it has been written.
        const int32_t row = (sameRowsOverlap && y > sy) ? h - 1 - j : j;
        std::memmove(target.PixelAt(x, y + row), source.PixelAt(sx, sy + row), static_cast<size_t>(w) * 3);
    }
}

} // namespace olv
