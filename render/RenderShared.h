// Drawing constants and helpers shared by the render files: cell sizes, the key colour, the board picture.
#pragma once

#include <cstdint>

#include "app/Unit1.h"

namespace olv {

// The font sheet: per font a grid of 10 x 10 cells of 8 x 10 pixels, font 1 below font 0.
constexpr int32_t kCellWidth = 8;
constexpr int32_t kCellHeight = 10;
constexpr int32_t kCellsPerRow = 10;
constexpr int32_t kGlyphsPerFont = 100;
constexpr int32_t kFontSheetRowsPerFont = kCellsPerRow * kCellHeight;

// Squares are 40 x 40 pixels inside the 20-pixel drawn frame of the window.
constexpr int32_t kSquareSize = 40;
constexpr int32_t kBoardMargin = 20;

// The window pixel at the centre of column or row v: where a key or a redo presses for a square.
constexpr int32_t SquareCentre(int32_t v) {
    return kBoardMargin + kSquareSize * v + kSquareSize / 2;
}

// Pure red marks the pixels of a sprite that show Backdrop; bytes are blue, green, red.
inline bool IsKeyColour(const uint8_t* pixel) {
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 255;
}

// The picture of the board the game is played on. A value outside 0..4 (never produced by the game) falls
// back to the first board rather than reading past the table.
const Bitmap& BoardPicture(const TForm1& form);

} // namespace olv
