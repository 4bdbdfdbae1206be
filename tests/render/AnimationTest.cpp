// The disc animations on the window: frame orders, waits and the board's sounds.
#include <string>
#include <vector>

#include "tests/support/RenderFixture.h"

namespace olv::test {
namespace {

using Kind = RecordingPlatform::Kind;

// Collects, for every draw the platform records, the disc frame shown on the window and the square
// it was drawn on, so tests can check the order of frames and squares.
class AnimationTest : public RenderTest {
protected:
    AnimationTest() {
        // The frame that each draw put on the window, and the square it landed on.
        platform.OnDraw = [this](const RecordingPlatform& p) {
            const auto& call = p.Calls.back();
            // Squares start 20 pixels in and are 40 pixels wide, so the draw's left and top give
            // the column and row: a draw at (140, 220) is square (3, 5).
            const int32_t x = (call.a - 20) / 40;
            const int32_t y = (call.b - 20) / 40;
            frames.push_back(DiscFrameAt(p.Window, x, y));
            // Row-major index with eight squares a row, so (3, 5) gives 3 + 8 × 5 = 43.
            squares.push_back(x + 8 * y);
        };
    }
    // The kinds of the calls in order, one letter each: D draw, S sleep, P sound.
    std::string Pattern() const {
        std::string kinds;
        for (const auto& call : platform.Calls) {
            // Any other kind becomes '?', so an unexpected call makes the pattern comparison fail.
            kinds += call.kind == Kind::Draw    ? 'D'
                     : call.kind == Kind::Sleep ? 'S'
                     : call.kind == Kind::Sound ? 'P'
                                                : '?';
        }
        return kinds;
    }

    std::vector<int32_t> frames;
    std::vector<int32_t> squares;
};

TEST_F(AnimationTest, PutShowsThreeFramesEachFollowedBy40MsThenItsSound) {
    struct Case {
        uint8_t turn;
        int32_t boardType;
        std::vector<int32_t> frames;
        std::vector<std::string> sounds;
    };
    // Black (turn 0) drops through frames 15 to 17 and white (turn 1) through 18 to 20; board
    // types 0 and 4 have a drop sound, while 5 and -1 play none.
    const Case cases[] = {{0, 0, {15, 16, 17}, {"NORMAL01"}},
                          {1, 4, {18, 19, 20}, {"MAVRIL01"}},
                          {1, 5, {18, 19, 20}, {}},
                          {0, -1, {15, 16, 17}, {}}};
    for (const Case& c : cases) {
        // Each case clears the log and the collected frames so it is judged only on its own calls.
        platform.ClearLog();
        frames.clear();
        form.Turn = c.turn;
        form.PlayedBoard = c.boardType;
        // Kept to show that the drop draws straight to the window and leaves the composed frame as
        // it was.
        const Bitmap before = form.BackBuffer;

        form.AnimatePut(3, 5);

        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(Pattern(), c.sounds.empty() ? "DSDSDS" : "DSDSDSP");
        EXPECT_EQ(platform.Sleeps(), (std::vector<int32_t>{40, 40, 40}));
        EXPECT_EQ(platform.Sounds(), c.sounds);
        // The first draw lands on square (3, 5): 20 + 40 × 3 = 140 and 20 + 40 × 5 = 220.
        EXPECT_EQ(platform.Calls[0].a, 140);
        EXPECT_EQ(platform.Calls[0].b, 220);
        EXPECT_EQ(form.BackBuffer, before);
    }
    // The drop shows the board picture around the disc.
    EXPECT_TRUE(SameRect(platform.Window, form.Backdrop, 140, 220, 40, 10));
}

TEST_F(AnimationTest, FlipWaits20MsBeforeEachOfFifteenFramesThenPlaysItsSound) {
    std::vector<int32_t> ascending;
    for (int32_t f = 0; f <= 14; ++f) ascending.push_back(f);
    const std::vector<int32_t> descending(ascending.rbegin(), ascending.rend());
    struct Case {
        uint8_t turn;
        int32_t boardType;
        std::vector<int32_t> frames;
        std::vector<std::string> sounds;
    };
    // With turn 1 the flip runs frames 0 up to 14, with turn 0 from 14 down to 0; board type 9 has
    // no flip sound.
    const Case cases[] = {
        {1, 0, ascending, {"NORMAL02"}}, {0, 4, descending, {"MAVRIL02"}}, {0, 9, descending, {}}};
    for (const Case& c : cases) {
        platform.ClearLog();
        frames.clear();
        form.Turn = c.turn;
        form.PlayedBoard = c.boardType;

        form.AnimateFlip(7, 0);

        EXPECT_EQ(frames, c.frames);
        std::string pattern;
        // Each of the fifteen frames is preceded by its sleep, so the pattern is SD fifteen times.
        for (int32_t k = 0; k < 15; ++k) pattern += "SD";
        EXPECT_EQ(Pattern(), c.sounds.empty() ? pattern : pattern + "P");
        // The sleeps add up to 300 ms, and the first of them is 20 ms.
        EXPECT_EQ(platform.TotalSleepMs(), 300);
        EXPECT_EQ(platform.Sleeps().front(), 20);
        EXPECT_EQ(platform.Sounds(), c.sounds);
    }
}

TEST_F(AnimationTest, EveryBoardHasItsPutAndFlipSound) {
    // Indexed by board type 0 to 4; each board plays its name with 01 for a drop and 02 for a
    // flip.
    const std::string names[5] = {"NORMAL", "WOODY", "PLATE", "TATAMI", "MAVRIL"};
    for (int32_t type = 0; type < 5; ++type) {
        platform.ClearLog();
        form.PlayedBoard = type;
        form.AnimatePut(0, 0);
        form.AnimateFlip(0, 0);
        EXPECT_EQ(platform.Sounds(), (std::vector<std::string>{names[type] + "01", names[type] + "02"}));
    }
}

TEST_F(AnimationTest, FlipsAnimateInTheOrderOfTheMoveRecord) {
    // Black to move on (2, 2): up, then right from the nearest, then up and left.
    form.At(2, 1) = form.At(3, 2) = form.At(4, 2) = form.At(1, 1) = -1;
    // The discs of value 1 close the three lines: (2, 0) above, (5, 2) to the right and (0, 0) up
    // and left, so four discs are turned.
    form.At(2, 0) = form.At(5, 2) = form.At(0, 0) = 1;
    form.PlayedBoard = 3;
    // Switches the flip animation on for FlipAll; the test expects it back at 0 afterwards.
    form.AnimateFlips = 1;
    MoveRecord record;
    TForm1::InitMove(record, 2, 2);

    form.FlipAll(record);

    ASSERT_EQ(record.FlipCount, 4);
    // Four turned discs of fifteen frames each make 60 draws.
    ASSERT_EQ(squares.size(), 60u);
    for (int32_t k = 0; k < 4; ++k) {
        // All fifteen frames of one disc come before the next disc starts, in the order Flipped
        // lists them.
        for (int32_t f = 0; f < 15; ++f) EXPECT_EQ(squares[15 * k + f], record.Flipped[k]) << k << f;
        EXPECT_EQ(frames[15 * k + 14], 0) << k; // each ends as a black disc
    }
    // Board type 3 plays TATAMI02 once for each turned disc.
    EXPECT_EQ(platform.Sounds(), std::vector<std::string>(4, "TATAMI02"));
    EXPECT_EQ(form.AnimateFlips, 0);
}

} // namespace
} // namespace olv::test
