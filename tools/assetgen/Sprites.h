// The colour-keyed sprite sheets (disc strip, bitmap font) and the program icon.
#pragma once

#include <cstdint>

#include "app/platform/Bitmap.h"

namespace olv::assetgen {

// 840 x 40: 21 disc frames of 40 x 40 on the key colour.
Bitmap MakeStoneStrip();
// 80 x 200: font 0 (white) in rows 0..99, font 1 (light grey) in rows 100..199, 8 x 10 cells.
Bitmap MakeFontSheet();
// A small green board in a grey frame, size x size.
Bitmap MakeIcon(int32_t size);

} // namespace olv::assetgen
