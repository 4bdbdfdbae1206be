// The bitmap font and the message panel.
#include <string>

#include "tests/support/RenderFixture.h"

namespace olv::test {
namespace {

using Kind = RecordingPlatform::Kind;

// Each byte draws an 8-pixel-wide cell whose glyph index is the byte minus 32, so the five
// characters sit at x 30, 38, 46, 54 and 62.
TEST_F(RenderTest, TextDrawsOneOpaqueCellPerCharacterInEitherFont) {
    // "a" (cell 65) and " " have no glyph: their cells show Backdrop, not what the frame held.
    for (const int32_t font : {0, 1}) {
        form.BackBuffer.Fill(9, 9, 9);
        form.DrawText(30, 50, "A1 a?", font);
        // Traced from the bytes: 'A' 65 gives 33, '1' 49 gives 17, ' ' gives 0, 'a' 97 gives 65,
        // '?' 63 gives 31.
        const int32_t cells[5] = {33, 17, 0, 65, 31};
        for (int32_t k = 0; k < 5; ++k) {
            EXPECT_TRUE(CellShows(form.BackBuffer, 30 + 8 * k, 50, cells[k], font, form.Backdrop)) << font;
        }
        // Five cells from x 30 end at x 69, so x 70 and x 29 must keep the fill value 9: drawing
        // stays inside its cells.
        EXPECT_EQ(PixelOf(form.BackBuffer, 70, 50).r, 9);
        EXPECT_EQ(PixelOf(form.BackBuffer, 29, 50).r, 9);
    }
}

TEST_F(RenderTest, BlackCounterCoversNineCellsTrailingSpaceIncluded) {
    form.BackBuffer.Fill(9, 9, 9);
    form.DrawText(20, 345, "BLACK 12 ", 0);
    const std::string text = "BLACK 12 ";
    for (int32_t k = 0; k < 9; ++k) {
        // Cell k holds glyph text[k] - 32; the trailing space is cell 0 at x 84, so the text ends
        // at x 91 and x 92 is untouched.
        EXPECT_TRUE(CellShows(form.BackBuffer, 20 + 8 * k, 345, text[k] - 32, 0, form.Backdrop)) << k;
    }
    EXPECT_EQ(PixelOf(form.BackBuffer, 19, 345).r, 9);
    EXPECT_EQ(PixelOf(form.BackBuffer, 92, 345).r, 9);
    // DrawText only writes BackBuffer and makes no platform call.
    EXPECT_TRUE(platform.Calls.empty());
}

// Both strings are six characters long, so the leading spaces of "  EASY" draw opaque backdrop
// cells over "ME".
TEST_F(RenderTest, PaddedValueTextCoversTheOldOneCompletely) {
    form.DrawText(200, 100, "MEDIUM", 1);
    form.DrawText(200, 100, "  EASY", 1);
    // The swap leaves the overdrawn frame in fresh and a clean backdrop copy in BackBuffer;
    // drawing "  EASY" once on it must give the same pixels.
    Bitmap fresh = form.Backdrop;
    std::swap(fresh, form.BackBuffer);
    form.DrawText(200, 100, "  EASY", 1);
    EXPECT_EQ(fresh, form.BackBuffer);
}

TEST_F(RenderTest, BytesOutsideTheFontShowBackdropAndNeverReadPastTheSheet) {
    std::string every;
    for (int32_t c = 0; c < 256; ++c) every += static_cast<char>(c);
    for (const int32_t font : {0, 1}) {
        form.BackBuffer.Fill(9, 9, 9);
        // Bytes 0..31 and 132..255 lie beyond the 100 cells of a font (font 0 must not show font 1).
        for (int32_t c : {0, 31, 132, 165, 200, 255}) {
            form.DrawText(0, 0, std::string(1, static_cast<char>(c)), font);
            EXPECT_TRUE(CellShows(form.BackBuffer, 0, 0, 0, font, form.Backdrop)) << c;
        }
        // At the edges of the frame and past them: clipped.
        form.DrawText(-20, -4, every, font);
        form.DrawText(356, 355, every, font);
        form.DrawText(INT32_MAX - 3, 100, every, font);
        form.DrawText(INT32_MIN + 8, 100, every, font);
    }
    // The part of a cell that lies on the frame is drawn in its place: "!" of the text at (-20, -4).
    EXPECT_EQ(GlyphAt(form.BackBuffer, -20 + 8 * '!', -4, 1), '!' - 32);
}

TEST_F(RenderTest, OtherFontsAndGlyphIndicesOutsideTheFontDrawNothing) {
    const Bitmap before = form.BackBuffer;
    // Only fonts 0 and 1 exist, and glyph indices outside 0..99 must leave BackBuffer as it was.
    form.DrawText(10, 10, "ABC", 2);
    form.DrawText(10, 10, "ABC", -1);
    for (const int32_t index : {-1, -10, 100, 250, INT32_MIN, INT32_MAX}) form.DrawGlyph(index, 10, 10);
    EXPECT_EQ(form.BackBuffer, before);

    form.DrawGlyph(40, 10, 10);
    EXPECT_TRUE(CellShows(form.BackBuffer, 10, 10, 40, 0, form.Backdrop));
}

TEST_F(RenderTest, MessageIsCentredOnTheDarkenedPanel) {
    struct Case {
        std::string text;
        int32_t start;
    };
    // Start x is 180 - 4 * length: "PASS!" gives 180 - 20 = 160 and the 18 characters of "1PLAYER
    // VS 2PLAYER" give 108.
    const Case cases[] = {{"PASS!", 160},
                          {"YOU WIN!", 148},
                          {"YOU LOSE!", 144},
                          {"2PLAYER WINS!", 128},
                          {"KORVALE VS YOU", 124},
                          {"GOT A NEW BOARD!", 116},
                          {"1PLAYER VS 2PLAYER", 108}};
    form.PlayedBoard = 2;
    for (const Case& c : cases) {
        form.BackBuffer = form.BoardImages[2];
        form.Backdrop = form.BoardImages[2];
        Bitmap panel = form.BackBuffer;
        // Expected panel: x 100..259, y 140..179, each channel lowered by 64 and floored at 0.
        for (int32_t y = 140; y < 180; ++y) {
            for (int32_t x = 100; x < 260; ++x) {
                const Bgr p = PixelOf(panel, x, y);
                const auto down = [](uint8_t v) { return static_cast<uint8_t>(v > 64 ? v - 64 : 0); };
                SetPixel(panel, x, y, {down(p.b), down(p.g), down(p.r)});
            }
        }

        form.DrawMessage(c.text);

        for (size_t k = 0; k < c.text.size(); ++k) {
            const int32_t x = c.start + 8 * static_cast<int32_t>(k);
            EXPECT_TRUE(CellShows(form.BackBuffer, x, 155, c.text[k] - 32, 0, panel)) << c.text << k;
        }
        // Outside the letters' cells the panel is darkened and the board is untouched.
        EXPECT_TRUE(SameRect(form.BackBuffer, panel, 100, 140, c.start - 100, 40)) << c.text;
        // Rows 140..154 and 165..179 stay plain panel, so the letters' cells lie within rows
        // 155..164.
        EXPECT_TRUE(SameRect(form.BackBuffer, panel, 100, 140, 160, 15)) << c.text;
        EXPECT_TRUE(SameRect(form.BackBuffer, panel, 100, 165, 160, 15)) << c.text;
        EXPECT_TRUE(SameRect(form.BackBuffer, form.BoardImages[2], 0, 0, 360, 140)) << c.text;
        // DrawMessage darkens BackBuffer only and leaves Backdrop as it was.
        EXPECT_EQ(form.Backdrop, form.BoardImages[2]) << c.text;
    }
    EXPECT_TRUE(platform.Calls.empty());
}

TEST_F(RenderTest, EmptyMessageStillDarkensThePanel) {
    form.DrawMessage("");
    // By these expectations the fixture frame has green 160 at (180, 160), inside the panel, and
    // 180 at (180, 180), one row below it.
    EXPECT_EQ(PixelOf(form.BackBuffer, 180, 160).g, 160 - 64);
    EXPECT_EQ(PixelOf(form.BackBuffer, 180, 180).g, 180);
}

TEST_F(RenderTest, TimedMessageIsPresentedThenHeldForTwoSeconds) {
    form.ShowTimedMessage("DRAW!");
    ASSERT_EQ(platform.Calls.size(), 2u);
    EXPECT_EQ(platform.Calls[0].kind, Kind::Draw);
    EXPECT_EQ(platform.Calls[1].kind, Kind::Sleep);
    EXPECT_EQ(platform.Calls[1].a, 2000);
    EXPECT_EQ(platform.Window, form.BackBuffer);
    // "DRAW!" has five characters, so it starts at x 180 - 20 = 160.
    EXPECT_EQ(GlyphAt(platform.Window, 160, 155), 'D' - 32);
}

} // namespace
} // namespace olv::test
