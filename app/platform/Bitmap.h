// A 24-bit picture held in memory: rows from the top, each pixel blue, green, red.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace olv {

struct Bitmap {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Pixels; // Height rows of 3 * Width bytes

    Bitmap() = default;
    // A new bitmap is black.
    Bitmap(int32_t width, int32_t height)
        : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height * 3, 0) {}

    uint8_t* ScanLine(int32_t row) { return Pixels.data() + static_cast<size_t>(row) * Width * 3; }
    const uint8_t* ScanLine(int32_t row) const {
        return Pixels.data() + static_cast<size_t>(row) * Width * 3;
    }
    uint8_t* PixelAt(int32_t x, int32_t y) { return ScanLine(y) + 3 * x; }
    const uint8_t* PixelAt(int32_t x, int32_t y) const { return ScanLine(y) + 3 * x; }

    void Fill(uint8_t blue, uint8_t green, uint8_t red);

    bool operator==(const Bitmap& other) const {
        return Width == other.Width && Height == other.Height && Pixels == other.Pixels;
    }
    bool operator!=(const Bitmap& other) const { return !(*this == other); }
};

// A rectangle: columns X to X + W - 1, rows Y to Y + H - 1.
struct Rect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
};

// Clips a copy of the w x h rectangle at (sx, sy) of a source of size (srcW, srcH) to (x, y) of a
// target of size (dstW, dstH). Adjusts all six values; returns false when nothing is left to copy.
bool ClipCopy(int32_t dstW, int32_t dstH, int32_t& x, int32_t& y, int32_t srcW, int32_t srcH, int32_t& sx,
              int32_t& sy, int32_t& w, int32_t& h);

// Copies the w x h rectangle at (sx, sy) of source to (x, y) of target, clipped to both bitmaps.
void CopyRect(Bitmap& target, int32_t x, int32_t y, const Bitmap& source, int32_t sx, int32_t sy, int32_t w,
              int32_t h);

} // namespace olv
