// The board scene: coordinates, discs, move hints with their counts, counters and last moves.
#include <algorithm>
#include <cstring>
#include <string>

#include "tests/support/RenderFixture.h"

namespace olv::test {
namespace {

class BoardSceneTest : public RenderTest {
protected:
    // Each test starts from the position ResetBoard gives for arrangement 0, and the frame is
    // filled with 9, 9, 9 so any pixel DrawBoard does not redraw fails the picture checks.
    BoardSceneTest() {
        form.Arrangement = 0;
        form.ResetBoard();
        form.BackBuffer.Fill(9, 9, 9);
    }

    ::testing::AssertionResult TextAt(int32_t x, int32_t y, const std::string& text) {
        for (size_t k = 0; k < text.size(); ++k) {
            // Glyphs sit in 8-pixel cells and are indexed from the space character: 'B' (66) is
            // glyph 34 and '1' (49) is glyph 17.
            auto cell = CellShows(form.BackBuffer, x + 8 * static_cast<int32_t>(k), y, text[k] - 32, 0,
                                  form.Backdrop);
            if (!cell) return cell << " in \"" << text << "\"";
        }
        return ::testing::AssertionSuccess();
    }
    bool Brightened(int32_t x, int32_t y) {
        // A brightened pixel has its red channel exactly 24 above the plain board picture.
        return PixelOf(form.BackBuffer, x, y).r == PixelOf(form.Backdrop, x, y).r + 24;
    }
    // A hint brightens the square but for its top row and left column.
    bool HintOn(int32_t x, int32_t y) {
        const int32_t left = 20 + 40 * x;
        const int32_t top = 20 + 40 * y;
        // Two pixels on the bottom row of the square must be brightened, while one on its left
        // column and one on its top row must not.
        return Brightened(left + 39, top + 39) && Brightened(left + 1, top + 39) &&
               !Brightened(left, top + 20) && !Brightened(left + 20, top);
    }
};

TEST_F(BoardSceneTest, CrossStartShowsCoordinatesDiscsHintsAndCounters) {
    form.DrawBoard();

    for (int32_t i = 0; i < 8; ++i) {
        // Column letters A to H (glyphs 33 to 40) sit above the squares at y 5, and row digits 1
        // to 8 (glyphs 17 to 24) sit left of them at x 6.
        EXPECT_TRUE(CellShows(form.BackBuffer, 36 + 40 * i, 5, 33 + i, 0, form.Backdrop)) << i;
        EXPECT_TRUE(CellShows(form.BackBuffer, 6, 35 + 40 * i, 17 + i, 0, form.Backdrop)) << i;
    }
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const int32_t disc = form.At(x, y);
            // A square holding 1 shows frame 0, one holding -1 shows frame 14, and an empty square
            // shows no disc frame.
            EXPECT_EQ(DiscFrameAt(form.BackBuffer, x, y), disc == 1 ? 0 : disc == -1 ? 14 : -1) << x << y;
            // The four moves open in the start position, each of which turns one disc.
            const bool legal =
                (x == 2 && y == 3) || (x == 3 && y == 2) || (x == 4 && y == 5) || (x == 5 && y == 4);
            EXPECT_EQ(HintOn(x, y), legal) << x << y;
            // The count's cell shows the plain board around the digit, not the brightened square.
            if (legal) {
                // The count is drawn one pixel inside the square's top-left corner.
                EXPECT_TRUE(TextAt(21 + 40 * x, 21 + 40 * y, "1")) << x << y;
            }
        }
    }
    // A disc's corners show the board picture.
    EXPECT_TRUE(SameRect(form.BackBuffer, form.Backdrop, 140, 140, 10, 10));
    // Each counter is eight cells wide, so black's ends at 84 and white's, starting at 252, ends
    // at 316.
    EXPECT_TRUE(TextAt(20, 345, "BLACK 2 "));
    EXPECT_TRUE(TextAt(252, 345, "WHITE 2 "));
    // No last moves yet: the bottom row between and after the counters is the plain board.
    EXPECT_TRUE(SameRect(form.BackBuffer, form.Backdrop, 84, 345, 168, 10));
    EXPECT_TRUE(SameRect(form.BackBuffer, form.Backdrop, 316, 345, 44, 10));
    // DrawBoard only composes the frame; nothing reaches the platform.
    EXPECT_TRUE(platform.Calls.empty());
}

TEST_F(BoardSceneTest, WithoutGenealogyNoCoordinatesNorLastMovesAndWhiteCounterMovesRight) {
    // Genealogy 1 hides the coordinates and the last moves, even though both last moves are set
    // here.
    form.Genealogy = 1;
    form.BlackLastX = 2;
    form.BlackLastY = 3;
    form.WhiteLastX = 4;
    form.WhiteLastY = 5;
    form.DrawBoard();

    EXPECT_TRUE(SameRect(form.BackBuffer, form.Backdrop, 0, 0, 360, 20));
    EXPECT_TRUE(SameRect(form.BackBuffer, form.Backdrop, 0, 0, 20, 360));
    EXPECT_TRUE(TextAt(20, 345, "BLACK 2 "));
    // With no last-move text the gap between the counters widens to 192 pixels and white's counter
    // starts at 276.
    EXPECT_TRUE(SameRect(form.BackBuffer, form.Backdrop, 84, 345, 192, 10));
    EXPECT_TRUE(TextAt(276, 345, "WHITE 2 "));
}

TEST_F(BoardSceneTest, LastMovesReadAsLetterAndDigit) {
    form.BlackLastX = 2;
    form.BlackLastY = 3;
    form.DrawBoard();
    // Column 2 reads as C and row 3 as 4, drawn one cell after black's counter at 92; white's last
    // move is still unset, so its place stays plain.
    EXPECT_TRUE(TextAt(92, 345, "C4"));
    EXPECT_TRUE(SameRect(form.BackBuffer, form.Backdrop, 316, 345, 44, 10));

    form.WhiteLastX = 7;
    form.WhiteLastY = 0;
    form.DrawBoard();
    EXPECT_TRUE(TextAt(92, 345, "C4"));
    // (7, 0) reads as H1, one cell after white's counter at 324.
    EXPECT_TRUE(TextAt(324, 345, "H1"));
}

TEST_F(BoardSceneTest, NoHintsWhileBusyOrWithSearchOff) {
    // Either Busy set or SearchHints off is enough on its own to hide every hint.
    for (const auto& [busy, searchHints] : {std::pair{1, 0}, std::pair{0, 1}}) {
        form.Busy = static_cast<uint8_t>(busy);
        form.SearchHints = searchHints;
        form.DrawBoard();
        for (int32_t i = 0; i < 64; ++i) EXPECT_FALSE(HintOn(i % 8, i / 8)) << busy << searchHints << i;
    }
}

TEST_F(BoardSceneTest, TwoDigitCountsAndBoardAndTurnComeBackUnchanged) {
    // White to move on (0, 0) turns six black discs along row 0 and six down column 0.
    std::fill(std::begin(form.Board), std::end(form.Board), 0);
    for (int32_t i = 1; i <= 6; ++i) {
        form.At(i, 0) = 1;
        form.At(0, i) = 1;
    }
    form.At(7, 0) = -1;
    form.At(0, 7) = -1;
    // Turn 1 is the side holding -1, the two discs that close both lines.
    form.Turn = 1;
    int32_t board[64];
    std::memcpy(board, form.Board, sizeof board);

    form.DrawBoard();

    EXPECT_TRUE(HintOn(0, 0));
    // A two-digit count takes two cells from the same corner.
    EXPECT_TRUE(TextAt(21, 21, "12"));
    // The test expects counting the turned discs for the hint to leave the board, the turn and the
    // flip animation flag as they were.
    EXPECT_EQ(std::memcmp(board, form.Board, sizeof board), 0);
    EXPECT_EQ(form.Turn, 1);
    EXPECT_EQ(form.AnimateFlips, 0);
    // The counter follows the count with a space, so twelve makes a counter nine cells long.
    EXPECT_TRUE(TextAt(20, 345, "BLACK 12 "));
    EXPECT_TRUE(TextAt(252, 345, "WHITE 2 "));
}

TEST_F(BoardSceneTest, StartsFromThePlainPictureSoAMessageIsGone) {
    form.DrawBoard();
    const Bitmap scene = form.BackBuffer;
    // The message goes onto the frame; the test expects Redraw to bring back the scene without it
    // and put that scene on the window.
    form.DrawMessage("PASS!");
    form.Redraw();
    EXPECT_EQ(form.BackBuffer, scene);
    EXPECT_EQ(platform.Window, scene);
}

TEST_F(BoardSceneTest, BoardTypeOutOfRangeFallsBackToTheFirstBoard) {
    for (const int32_t type : {-1, 5, INT32_MAX}) {
        // Values below 0, above 4 and at the int limit all draw BoardImages[0], and DrawMessage
        // then uses that picture as its backdrop.
        form.BoardType = type;
        form.DrawBoard();
        EXPECT_TRUE(SameRect(form.BackBuffer, form.BoardImages[0], 20, 20, 10, 10)) << type;
        form.DrawMessage("PASS!");
        EXPECT_EQ(form.Backdrop, form.BoardImages[0]) << type;
    }
}

} // namespace
} // namespace olv::test
