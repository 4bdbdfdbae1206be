// A game window on the recording platform with small synthetic art whose pixels tell what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "app/Unit1.h"
#include "tests/support/RecordingPlatform.h"

namespace olv::test {

// Board picture t: pixel (x, y) is blue x, green y (both mod 256), red 7 + 40t; never the key colour.
Bitmap MakeBoardPicture(int32_t type);
// Font sheet: the cells of "!", ",", ".", "0".."9", ":", "?", "A".."Z" hold a 4 x 6 block at (2, 2) of
// blue g, green 128 + font, red 77; everything else is key colour.
Bitmap MakeFontSheet();
// Stone strip: frame f holds a 20 x 20 block at (10, 10) of blue f, green 60, red 200 on key colour.
Bitmap MakeStoneStrip();

bool HasGlyph(int32_t g);

// The glyph index shown by the cell at (x, y) of a frame, or -1 when it shows no glyph.
int32_t GlyphAt(const Bitmap& frame, int32_t x, int32_t y, int32_t font = 0);
// Every pixel of the cell at (x, y): glyph g's block where g has one, backdrop's pixels elsewhere.
::testing::AssertionResult CellShows(const Bitmap& frame, int32_t x, int32_t y, int32_t g, int32_t font,
                                     const Bitmap& backdrop);
// The stone frame shown on square (x, y), or -1.
int32_t DiscFrameAt(const Bitmap& frame, int32_t x, int32_t y);
// Every pixel of the rectangle equals the reference's at the same position.
::testing::AssertionResult SameRect(const Bitmap& frame, const Bitmap& reference, int32_t x, int32_t y,
                                    int32_t w, int32_t h);

struct Bgr {
    uint8_t b, g, r;
};
Bgr PixelOf(const Bitmap& frame, int32_t x, int32_t y);
void SetPixel(Bitmap& frame, int32_t x, int32_t y, Bgr colour);

class RenderTest : public ::testing::Test {
protected:
    RenderTest();

    // A game on board 0: BackBuffer and Backdrop hold the board picture, the window is black.
    RecordingPlatform platform;
    TForm1 form{platform};
};

} // namespace olv::test
