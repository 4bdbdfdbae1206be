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
    // Worked in 64 bits, so that no coordinate a caller passes (a pointer position, say) can overflow.
    // Shift the start of whichever side begins outside its bitmap, then cut the far ends.
    int64_t X = x, Y = y, SX = sx, SY = sy, W = w, H = h;
    const int64_t dx = std::max<int64_t>({0, -X, -SX});
    const int64_t dy = std::max<int64_t>({0, -Y, -SY});
    X += dx;
    SX += dx;
    W -= dx;
    Y += dy;
    SY += dy;
    H -= dy;
    W = std::min<int64_t>({W, dstW - X, srcW - SX});
    H = std::min<int64_t>({H, dstH - Y, srcH - SY});
    if (W <= 0 || H <= 0) return false;
    x = static_cast<int32_t>(X);
    y = static_cast<int32_t>(Y);
    sx = static_cast<int32_t>(SX);
    sy = static_cast<int32_t>(SY);
    w = static_cast<int32_t>(W);
    h = static_cast<int32_t>(H);
    return true;
}

void CopyRect(Bitmap& target, int32_t x, int32_t y, const Bitmap& source, int32_t sx, int32_t sy, int32_t w,
              int32_t h) {
    if (!ClipCopy(target.Width, target.Height, x, y, source.Width, source.Height, sx, sy, w, h)) return;
    const size_t bytes = static_cast<size_t>(w) * 3;
    if (&target != &source) {
        // Two bitmaps never overlap. memcpy, not memmove: under AddressSanitizer memmove is a loop of
        // single bytes (memcpy the C library's own), and these copies were a third of the sanitizer
        // run's monkey.
        for (int32_t j = 0; j < h; ++j)
            std::memcpy(target.PixelAt(x, y + j), source.PixelAt(sx, sy + j), bytes);
        return;
    }
    for (int32_t j = 0; j < h; ++j) {
        // Copying a bitmap onto itself walks rows bottom-up when moving down, so no row is read after
        // it has been written.
        const int32_t row = y > sy ? h - 1 - j : j;
        std::memmove(target.PixelAt(x, y + row), source.PixelAt(sx, sy + row), bytes);
    }
}

} // namespace olv
