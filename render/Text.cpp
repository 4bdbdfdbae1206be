// The bitmap font: text and single glyphs into the frame, and the message panel of a game.
#include <algorithm>
#include <limits>

#include "app/Unit1.h"
#include "render/RenderShared.h"

namespace olv {
namespace {

// The message panel: 160 x 40 at (100, 140), the text's glyph row 15 pixels below its top.
constexpr int32_t kPanelX = 100;
constexpr int32_t kPanelY = 140;
constexpr int32_t kPanelWidth = 160;
constexpr int32_t kPanelHeight = 40;
constexpr int32_t kMessageY = 155;
constexpr int32_t kMessageWaitMs = 2000;

// What a byte outside the font's 100 cells draws: a cell of key colour, showing Backdrop as a space does.
const Bitmap& BlankCell() {
    static const Bitmap blank = [] {
        Bitmap cell(kCellWidth, kCellHeight);
        cell.Fill(0, 0, 255);
        return cell;
    }();
    return blank;
}

} // namespace

void TForm1::DrawText(int32_t x, int32_t y, const std::string& text, int32_t font) {
    if (font != 0 && font != 1) return;
    const int32_t fontTop = font * kFontSheetRowsPerFont;
    int64_t cellX = x;
    for (const char c : text) {
        // Cells beyond the right edge are all clipped away, and stopping here keeps cellX in range.
        if (cellX >= BackBuffer.Width) break;
        const int32_t at = static_cast<int32_t>(cellX);
        cellX += kCellWidth;
        const int32_t g = static_cast<uint8_t>(static_cast<uint8_t>(c) - 32);
        if (g >= kGlyphsPerFont) {
            DrawSprite(Canvas::BackBuffer, at, y, kCellWidth, kCellHeight, BlankCell(), 0, 0);
            continue;
        }
        DrawSprite(Canvas::BackBuffer, at, y, kCellWidth, kCellHeight, FontSheet,
                   kCellWidth * (g % kCellsPerRow), kCellHeight * (g / kCellsPerRow) + fontTop);
    }
}

void TForm1::DrawGlyph(int32_t index, int32_t x, int32_t y) {
    if (index < 0 || index >= kGlyphsPerFont) return;
    DrawSprite(Canvas::BackBuffer, x, y, kCellWidth, kCellHeight, FontSheet,
               kCellWidth * (index % kCellsPerRow), kCellHeight * (index / kCellsPerRow));
}

void TForm1::DrawMessage(const std::string& text) {
    // 1. Darken the panel and make it the backdrop, so the letters' cells show the darkened panel.
    ShadeRect(kPanelX, kPanelY, kPanelWidth, kPanelHeight, true);
    SetBackdrop(BackBuffer);
    // 2. Centre the text: it starts at 180 - 4n for n characters.
    const int64_t n = static_cast<int64_t>(text.size());
    const int64_t start = (kPanelWidth - kCellWidth * n) / 2 + kPanelX;
    DrawText(static_cast<int32_t>(std::max<int64_t>(start, std::numeric_limits<int32_t>::min())), kMessageY,
             text, 0);
    // 3. Discs and the board's glyphs need the plain board behind them again.
    SetBackdrop(BoardPicture(*this));
}

void TForm1::ShowTimedMessage(const std::string& text) {
    DrawMessage(text);
    Present();
    platform().Sleep(kMessageWaitMs);
}

} // namespace olv
