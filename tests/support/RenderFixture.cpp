// The synthetic art and the pixel readers of the drawing tests.
#include "tests/support/RenderFixture.h"

namespace olv::test {

Bitmap MakeBoardPicture(int32_t type) {
    Bitmap picture(kWindowSize, kWindowSize);
    for (int32_t y = 0; y < picture.Height; ++y) {
        for (int32_t x = 0; x < picture.Width; ++x) {
            SetPixel(picture, x, y,
                     {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(7 + 40 * type)});
        }
    }
    return picture;
}

// g counts from character 32, so g 1 is '!', g 16 is '0' and g 33 is 'A'; the range '0' to ':'
// takes in the ten digits and the colon.
bool HasGlyph(int32_t g) {
    const int32_t c = g + 32;
    return c == '!' || c == ',' || c == '.' || (c >= '0' && c <= ':') || c == '?' || (c >= 'A' && c <= 'Z');
}

namespace {
bool InBlock(int32_t i, int32_t j, int32_t left, int32_t top, int32_t w, int32_t h) {
    return i >= left && i < left + w && j >= top && j < top + h;
}
constexpr Bgr kKey{0, 0, 255};
Bgr GlyphColour(int32_t g, int32_t font) {
    return {static_cast<uint8_t>(g), static_cast<uint8_t>(128 + font), 77};
}
} // namespace

// Each font is 10 rows of 10 glyph cells, each cell 8 x 10 pixels, and font 1 lies below font 0
// (font = y / 100). For example, pixel (19, 125) is font 1, cell row 2, column 2, so g is 22
// ('6'); its place in the cell, (3, 5), is inside the block, so it is ink of blue 22, green 129,
// red 77.
Bitmap MakeFontSheet() {
    Bitmap sheet(80, 200);
    for (int32_t y = 0; y < sheet.Height; ++y) {
        for (int32_t x = 0; x < sheet.Width; ++x) {
            const int32_t font = y / 100;
            const int32_t g = (y % 100) / 10 * 10 + x / 8;
            const bool ink = HasGlyph(g) && InBlock(x % 8, y % 10, 2, 2, 4, 6);
            SetPixel(sheet, x, y, ink ? GlyphColour(g, font) : kKey);
        }
    }
    return sheet;
}

// There are 21 frames, each 40 pixels wide, and each frame's number x / 40 is the blue of its
// block.
Bitmap MakeStoneStrip() {
    Bitmap strip(840, 40);
    for (int32_t y = 0; y < strip.Height; ++y) {
        for (int32_t x = 0; x < strip.Width; ++x) {
            const bool ink = InBlock(x % 40, y, 10, 10, 20, 20);
            SetPixel(strip, x, y, ink ? Bgr{static_cast<uint8_t>(x / 40), 60, 200} : kKey);
        }
    }
    return strip;
}

Bgr PixelOf(const Bitmap& frame, int32_t x, int32_t y) {
    const uint8_t* p = frame.PixelAt(x, y);
    return {p[0], p[1], p[2]};
}

void SetPixel(Bitmap& frame, int32_t x, int32_t y, Bgr colour) {
    uint8_t* p = frame.PixelAt(x, y);
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
}

// The point (3, 4) lies inside every glyph's block. Red 77 never occurs in a board picture (its
// reds are 7, 47, 87, 127 and 167) or in the key colour, so a glyph is never misread there.
int32_t GlyphAt(const Bitmap& frame, int32_t x, int32_t y, int32_t font) {
    const Bgr p = PixelOf(frame, x + 3, y + 4);
    return p.r == 77 && p.g == 128 + font ? p.b : -1;
}

::testing::AssertionResult CellShows(const Bitmap& frame, int32_t x, int32_t y, int32_t g, int32_t font,
                                     const Bitmap& backdrop) {
    // When g has no glyph, the whole 8 x 10 cell must match the backdrop, so any key colour left
    // in the cell is reported.
    for (int32_t j = 0; j < 10; ++j) {
        for (int32_t i = 0; i < 8; ++i) {
            const bool ink = HasGlyph(g) && InBlock(i, j, 2, 2, 4, 6);
            const Bgr want = ink ? GlyphColour(g, font) : PixelOf(backdrop, x + i, y + j);
            const Bgr got = PixelOf(frame, x + i, y + j);
            if (got.b != want.b || got.g != want.g || got.r != want.r) {
                return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") pixel (" << i << ", "
                                                     << j << ") is not glyph " << g << " on its backdrop";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Red 200 with green 60 is found only in a stone block, never in a board picture or the key
// colour.
int32_t DiscFrameAt(const Bitmap& frame, int32_t x, int32_t y) {
    const Bgr p = PixelOf(frame, 40 + 40 * x, 40 + 40 * y);
    return p.r == 200 && p.g == 60 ? p.b : -1;
}

::testing::AssertionResult SameRect(const Bitmap& frame, const Bitmap& reference, int32_t x, int32_t y,
                                    int32_t w, int32_t h) {
    for (int32_t j = y; j < y + h; ++j) {
        for (int32_t i = x; i < x + w; ++i) {
            const Bgr a = PixelOf(frame, i, j);
            const Bgr b = PixelOf(reference, i, j);
            if (a.b != b.b || a.g != b.g || a.r != b.r) {
                return ::testing::AssertionFailure() << "pixel (" << i << ", " << j << ") differs";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// All five board pictures are loaded, so a test can change BoardType without loading any art of
// its own.
RenderTest::RenderTest() {
    for (int32_t t = 0; t < 5; ++t) form.BoardImages[t] = MakeBoardPicture(t);
    form.FontSheet = MakeFontSheet();
    form.StoneStrip = MakeStoneStrip();
    form.BackBuffer = form.BoardImages[0];
    form.Backdrop = form.BoardImages[0];
    form.LineStrip = Bitmap(252, 14);
}

} // namespace olv::test
