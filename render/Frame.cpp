// The composed frame and the drawing primitives: sprites against the backdrop, shading, fades.
#include <algorithm>
#include <cstring>

#include "app/Unit1.h"
#include "render/RenderShared.h"

namespace olv {
namespace {

// One scratch serves every sprite: the game draws from one thread, and reusing its storage keeps the
// per-disc and per-glyph calls free of allocations once the largest sprite (a 40 x 40 disc) was drawn.
Bitmap& SpriteScratch(int32_t width, int32_t height) {
    static Bitmap scratch;
    scratch.Width = width;
    scratch.Height = height;
    scratch.Pixels.resize(static_cast<size_t>(width) * height * 3);
    return scratch;
}

constexpr int32_t kShadeDarken = 64;   // message and menu panels
constexpr int32_t kShadeBrighten = 24; // move hints
constexpr int32_t kStripBrighten = 64; // highlighted menu line
constexpr int32_t kFadeBands = 10;     // the blinds: every tenth row per step
constexpr int32_t kFadeStepMs = 15;

// One axis of a clipped copy, in 64 bits so that no coordinate from a caller can overflow: the run of
// length len from src to dst, cut to [0, dstLimit) and [0, srcLimit).
bool ClipAxis(int32_t& dst, int32_t& src, int32_t& len, int32_t dstLimit, int32_t srcLimit) {
    const int64_t shift = std::max<int64_t>({0, -int64_t{dst}, -int64_t{src}});
    const int64_t d = dst + shift;
    const int64_t s = src + shift;
    const int64_t n = std::min<int64_t>({len - shift, dstLimit - d, srcLimit - s});
    if (n <= 0) return false;
    dst = static_cast<int32_t>(d);
    src = static_cast<int32_t>(s);
    len = static_cast<int32_t>(n);
    return true;
}

inline uint8_t Darken(uint8_t v, int32_t by) {
    return static_cast<uint8_t>(v - by > 0 ? v - by : 0);
}
inline uint8_t Brighten(uint8_t v, int32_t by) {
    return static_cast<uint8_t>(v + by < 255 ? v + by : 255);
}

} // namespace

void TForm1::FormPaint() {
    Present();
}

void TForm1::Present() {
    platform().DrawOnWindow(BackBuffer, 0, 0, kWindowSize, kWindowSize, 0, 0);
}

void TForm1::CopyFrame(Bitmap& target, const Bitmap& picture) {
    CopyRect(target, 0, 0, picture, 0, 0, picture.Width, picture.Height);
}

void TForm1::SetBackdrop(const Bitmap& picture) {
    CopyFrame(Backdrop, picture);
}

void TForm1::DrawSprite(Canvas canvas, int32_t x, int32_t y, int32_t width, int32_t height,
                        const Bitmap& source, int32_t sourceX, int32_t sourceY) {
    // 1. Clip to the part that lies on the canvas, on Backdrop (both in window coordinates) and on the
    //    sheet; nothing outside any of the three is read or written.
    const int32_t canvasWidth = canvas == Canvas::Window ? kWindowSize : BackBuffer.Width;
    const int32_t canvasHeight = canvas == Canvas::Window ? kWindowSize : BackBuffer.Height;
    if (!ClipAxis(x, sourceX, width, std::min(canvasWidth, Backdrop.Width), source.Width) ||
        !ClipAxis(y, sourceY, height, std::min(canvasHeight, Backdrop.Height), source.Height)) {
        return;
    }
    // 2. Copy the sheet's rectangle, key-coloured pixels taken from Backdrop at the same window position.
    Bitmap& scratch = SpriteScratch(width, height);
    //    A row goes in runs of the sheet's pixels and of key-coloured ones, each run copied whole. Copied
    //    a pixel at a time, their loads and stores, each checked by AddressSanitizer, took a third of the
    //    sanitized monkey's time.
    const int32_t rowBytes = 3 * width;
    for (int32_t j = 0; j < height; ++j) {
        const uint8_t* from = source.PixelAt(sourceX, sourceY + j);
        const uint8_t* behind = Backdrop.PixelAt(x, y + j);
        uint8_t* to = scratch.ScanLine(j);
        for (int32_t i = 0; i < rowBytes;) {
            const bool key = IsKeyColour(from + i);
            int32_t end = i + 3;
            while (end < rowBytes && IsKeyColour(from + end) == key) end += 3;
            std::memcpy(to + i, (key ? behind : from) + i, static_cast<size_t>(end - i));
            i = end;
        }
    }
    // 3. The whole rectangle is replaced: a sprite is opaque, whatever the canvas held before.
    if (canvas == Canvas::Window) {
        platform().DrawOnWindow(scratch, 0, 0, width, height, x, y);
    } else {
        CopyRect(BackBuffer, x, y, scratch, 0, 0, width, height);
    }
}

void TForm1::ShadeRect(int32_t x, int32_t y, int32_t width, int32_t height, bool darken) {
    int32_t sameX = x;
    int32_t sameY = y;
    if (!ClipAxis(x, sameX, width, BackBuffer.Width, BackBuffer.Width) ||
        !ClipAxis(y, sameY, height, BackBuffer.Height, BackBuffer.Height)) {
        return;
    }
    for (int32_t row = y; row < y + height; ++row) {
        uint8_t* bytes = BackBuffer.PixelAt(x, row);
        for (int32_t i = 0; i < 3 * width; ++i) {
            bytes[i] = darken ? Darken(bytes[i], kShadeDarken) : Brighten(bytes[i], kShadeBrighten);
        }
    }
}

void TForm1::BrightenStrip() {
    for (uint8_t& v : LineStrip.Pixels) v = Brighten(v, kStripBrighten);
}

void TForm1::FadeTo(const Bitmap& newFrame, Bitmap& work) {
    // The sound plays on through the whole transition.
    platform().PlaySound("FADE");
    const auto showWork = [&] {
        platform().DrawOnWindow(work, 0, 0, work.Width, work.Height, 0, 0);
        platform().Sleep(kFadeStepMs);
    };
    // 1. Fade out: band i blacks out the rows i, i + 10, i + 20, ... of the old frame.
    for (int32_t band = 0; band < kFadeBands; ++band) {
        for (int32_t row = band; row < work.Height; row += kFadeBands) {
            std::memset(work.ScanLine(row), 0, static_cast<size_t>(work.Width) * 3);
        }
        showWork();
    }
    // 2. Fade in: the same bands take the rows of the new frame.
    for (int32_t band = 0; band < kFadeBands; ++band) {
        for (int32_t row = band; row < work.Height; row += kFadeBands) {
            CopyRect(work, 0, row, newFrame, 0, row, newFrame.Width, 1);
        }
        showWork();
    }
}

} // namespace olv
