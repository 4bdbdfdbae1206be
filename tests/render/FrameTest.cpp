// The composed frame: colour-keyed sprites, shading, the menu strip, the fade and presenting.
#include <vector>

#include "tests/support/RenderFixture.h"

namespace olv::test {
namespace {

using Kind = RecordingPlatform::Kind;

// Compares the three channels one by one.
bool Same(Bgr a, Bgr b) {
    return a.b == b.b && a.g == b.g && a.r == b.r;
}

TEST_F(RenderTest, OnlyExactKeyColourShowsBackdrop) {
    // Pure red and its three nearest neighbours, as (red, green, blue).
    Bitmap sheet(4, 1);
    // The first pixel is the key colour; each of the other three differs from it by one in a
    // single channel.
    const Bgr pixels[4] = {{0, 0, 255}, {0, 1, 255}, {0, 0, 254}, {1, 0, 255}};
    for (int32_t i = 0; i < 4; ++i) SetPixel(sheet, i, 0, pixels[i]);
    form.BackBuffer.Fill(9, 9, 9); // what the frame held before never shows

    form.DrawSprite(Canvas::BackBuffer, 30, 40, 4, 1, sheet, 0, 0);

    // Only the key pixel takes the backdrop's colour instead of the frame's 9, 9, 9.
    EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 30, 40), PixelOf(form.Backdrop, 30, 40)));
    for (int32_t i = 1; i < 4; ++i) EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 30 + i, 40), pixels[i])) << i;
    // The pixel just past the four-pixel sprite keeps its old value.
    EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 34, 40), {9, 9, 9}));
    // Drawing on the back buffer makes no platform call.
    EXPECT_TRUE(platform.Calls.empty());
}

TEST_F(RenderTest, SpriteOnWindowShowsAtOnceAndLeavesFrameAlone) {
    const Bitmap before = form.BackBuffer;
    // Sheet x 280 is frame 7 of the strip of 40-pixel frames, and (60, 100) is square (1, 2).
    form.DrawSprite(Canvas::Window, 60, 100, 40, 40, form.StoneStrip, 40 * 7, 0);

    ASSERT_EQ(platform.CountOf(Kind::Draw), 1);
    EXPECT_EQ(DiscFrameAt(platform.Window, 1, 2), 7);
    EXPECT_TRUE(Same(PixelOf(platform.Window, 60, 100), PixelOf(form.Backdrop, 60, 100)));
    EXPECT_EQ(form.BackBuffer, before);
}

TEST_F(RenderTest, SpriteOffTheCanvasOrSheetIsClipped) {
    Bitmap expected = form.BackBuffer;
    // Half off the bottom-left of the frame and half off the right end of the strip: only the 15 x 20
    // pixels that lie on both are drawn.
    form.DrawSprite(Canvas::BackBuffer, -5, 340, 40, 40, form.StoneStrip, 820, 0);
    for (int32_t y = 340; y < 360; ++y) {
        for (int32_t x = 0; x < 15; ++x) {
            // Rebuilds what should appear: in the cell at sheet x 800 the ink covers cell columns
            // 10 to 29 from row 10 down, and every other pixel is key colour that shows the
            // backdrop. At x 0 the offset is 0 + 25 = 25, so ink; at x 5 it is 30, so backdrop.
            const bool ink = x + 5 + 820 - 800 >= 10 && x + 5 + 820 - 800 < 30 && y - 340 >= 10;
            SetPixel(expected, x, y, ink ? Bgr{20, 60, 200} : PixelOf(form.Backdrop, x, y));
        }
    }
    EXPECT_EQ(form.BackBuffer, expected);

    // Far outside, negative sheet positions, a Backdrop smaller than the frame: nothing to draw.
    form.DrawSprite(Canvas::Window, 355, -30, 40, 40, form.StoneStrip, -100, -100);
    // Even with a position at the int limit the test expects nothing to be drawn.
    form.DrawSprite(Canvas::Window, INT32_MAX, -1000000, 40, 40, form.StoneStrip, 0, 0);
    form.Backdrop = Bitmap(10, 10);
    // With a backdrop only 10 pixels square, the test expects this sprite to leave the frame
    // unchanged.
    form.DrawSprite(Canvas::BackBuffer, 50, 50, 40, 40, form.StoneStrip, 0, 0);
    EXPECT_EQ(form.BackBuffer, expected);
    EXPECT_EQ(platform.CountOf(Kind::Draw), 0);
}

TEST_F(RenderTest, ShadeDarkensAndBrightensEachByte) {
    struct Case {
        uint8_t v, darkened, brightened;
    };
    // Darkening subtracts 64 and stops at 0; brightening adds 24 and stops at 255. So 65 gives 1
    // and 89, and 231 gives 167 and 255.
    const Case cases[] = {{0, 0, 24},      {64, 0, 88},     {65, 1, 89},
                          {230, 166, 254}, {231, 167, 255}, {255, 191, 255}};
    for (const Case& c : cases) {
        for (const bool darken : {true, false}) {
            form.BackBuffer.Fill(c.v, c.v, c.v);
            // A 160 × 40 rectangle from (100, 140) reaches (259, 179); the checks take both inside
            // corners and a pixel just past three of the edges.
            form.ShadeRect(100, 140, 160, 40, darken);
            const uint8_t want = darken ? c.darkened : c.brightened;
            EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 100, 140), {want, want, want})) << int{c.v} << darken;
            EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 259, 179), {want, want, want})) << int{c.v} << darken;
            EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 99, 140), {c.v, c.v, c.v}));
            EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 260, 179), {c.v, c.v, c.v}));
            EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 100, 180), {c.v, c.v, c.v}));
        }
    }
    // Red 250, green 100, blue 10 brightened: each channel on its own.
    SetPixel(form.BackBuffer, 5, 5, {10, 100, 250});
    form.ShadeRect(5, 5, 1, 1, false);
    // 10 + 24 = 34, 100 + 24 = 124, and 250 + 24 stops at 255.
    EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 5, 5), {34, 124, 255}));
    EXPECT_TRUE(platform.Calls.empty());
}

TEST_F(RenderTest, ShadeClipsToTheFrame) {
    form.BackBuffer.Fill(100, 100, 100);
    // Only the part inside the frame, x 0 to 19 and y 350 to 359, is darkened: 100 − 64 = 36.
    form.ShadeRect(-10, 350, 30, 40, true);
    // The test expects a rectangle at the int limit to change nothing.
    form.ShadeRect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, true);
    EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 0, 359), {36, 36, 36}));
    EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 19, 350), {36, 36, 36}));
    EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 20, 359), {100, 100, 100}));
    EXPECT_TRUE(Same(PixelOf(form.BackBuffer, 0, 349), {100, 100, 100}));
}

TEST_F(RenderTest, BrightenStripRaisesEveryByteBy64) {
    const uint8_t in[4] = {0, 190, 191, 255};
    // Adding 64 stops at 255: 190 gives 254, and 191 gives 255.
    const uint8_t out[4] = {64, 254, 255, 255};
    for (int32_t k = 0; k < 4; ++k) {
        form.LineStrip.Fill(in[k], in[k], in[k]);
        form.BrightenStrip();
        EXPECT_TRUE(Same(PixelOf(form.LineStrip, 0, 0), {out[k], out[k], out[k]})) << k;
        EXPECT_TRUE(Same(PixelOf(form.LineStrip, 251, 13), {out[k], out[k], out[k]})) << k;
    }
}

TEST_F(RenderTest, FadeBlacksOutTenBandsThenShowsTheNewFrameInTen) {
    const Bitmap oldFrame = MakeBoardPicture(1);
    form.BackBuffer = MakeBoardPicture(2);
    Bitmap work = oldFrame;
    std::vector<Bitmap> shown;
    platform.OnDraw = [&](const RecordingPlatform& p) { shown.push_back(p.Window); };

    form.FadeTo(form.BackBuffer, work);

    // The sound first, then twenty full draws each followed by 15 ms.
    ASSERT_EQ(platform.Calls.size(), 41u);
    EXPECT_EQ(platform.Calls[0].kind, Kind::Sound);
    EXPECT_EQ(platform.Calls[0].text, "FADE");
    for (size_t k = 0; k < 20; ++k) {
        const auto& draw = platform.Calls[1 + 2 * k];
        EXPECT_EQ(draw.kind, Kind::Draw);
        EXPECT_EQ(draw.a, 0);
        EXPECT_EQ(draw.b, 0);
        EXPECT_EQ(draw.c, 360);
        EXPECT_EQ(draw.d, 360);
        EXPECT_EQ(platform.Calls[2 + 2 * k].kind, Kind::Sleep);
        EXPECT_EQ(platform.Calls[2 + 2 * k].a, 15);
    }
    ASSERT_EQ(shown.size(), 20u);
    const Bitmap black(360, 360);
    for (int32_t row = 0; row < 360; ++row) {
        // Draw k of the first ten blacks the rows whose index ends in k, so after draw 0 only rows
        // 0, 10, 20 and so on are black, and after draw 9 all of them are.
        const bool firstBand = row % 10 == 0;
        EXPECT_TRUE(SameRect(shown[0], firstBand ? black : oldFrame, 0, row, 360, 1)) << row;
        // The next ten draws reveal the new frame band by band in the same order: draw 10 shows
        // rows 0, 10, 20 and so on, and draw 14 shows the first five rows of each ten.
        EXPECT_TRUE(SameRect(shown[10], firstBand ? form.BackBuffer : black, 0, row, 360, 1)) << row;
        const bool firstFive = row % 10 < 5;
        EXPECT_TRUE(SameRect(shown[14], firstFive ? form.BackBuffer : black, 0, row, 360, 1)) << row;
    }
    EXPECT_EQ(shown[9], black);
    EXPECT_EQ(shown[19], form.BackBuffer);
    // The work bitmap ends as a copy of the new frame.
    EXPECT_EQ(work, form.BackBuffer);
}

TEST_F(RenderTest, PaintShowsTheComposedFrameOverAnythingDrawnOnTheWindow) {
    form.BackBuffer = MakeBoardPicture(3);
    form.DrawSprite(Canvas::Window, 20, 20, 40, 40, form.StoneStrip, 0, 0);
    // Painting puts the whole back buffer on the window, covering the disc drawn there directly.
    form.FormPaint();
    EXPECT_EQ(platform.Window, form.BackBuffer);
}

} // namespace
} // namespace olv::test
