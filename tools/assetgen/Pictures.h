// The 360 x 360 pictures: the window frame they share, the title scene and the five boards.
#pragma once

#include <cstdint>

#include "app/platform/Bitmap.h"
#include "tools/assetgen/Raster.h"

namespace olv::assetgen {

// The grey bevelled frame 20 pixels wide on every side, with the close mark over X 343..355, Y 5..17.
void DrawWindowFrame(Image& image);
// Thin dark lines dividing 20..339 into 8 x 8 squares of 40, and the four dots at the crossings.
void DrawGrid(Image& image, Color line, double lineAlpha);

// Board pictures: 0 green cloth, 1 light wood, 2 checker plate, 3 straw mat, 4 portrait.
Bitmap MakeBoard(int32_t index);
// The board seen in perspective, with the title lettering or without.
Bitmap MakeTitle(bool withText);
// A greyscale portrait of an imagined person, filling the picture (frame and grid come later).
Image MakePortrait();

} // namespace olv::assetgen
