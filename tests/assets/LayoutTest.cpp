// The layouts the drawing code relies on: disc frames, glyph cells, key colour, the pictures' frame
// and grid, and the icon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/platform/Assets.h"

namespace olv {
namespace {

bool IsKey(const uint8_t* p) {
    return p[0] == 0 && p[1] == 0 && p[2] == 255;
}
bool IsGrey(const uint8_t* p) {
    return p[0] == p[1] && p[1] == p[2];
}
int Luma(const uint8_t* p) {
    return (p[0] + p[1] + p[2]) / 3;
}

Bitmap Load(const char* name) {
    Bitmap b;
    std::string error;
    EXPECT_TRUE(LoadBitmapAsset(name, b, error)) << error;
    return b;
}

Bitmap LoadPicture(const char* name) {
    Bitmap b;
    std::string error;
    EXPECT_TRUE(LoadJpegAsset(name, b, error)) << error;
    return b;
}

// Columns of frame f's row y that are not key colour: first and last, or -1 when none.
std::pair<int, int> Span(const Bitmap& strip, int f, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < 40; ++x)
        if (!IsKey(strip.PixelAt(40 * f + x, y))) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

TEST(StoneStrip, EveryPixelIsExactKeyOrAShadeOfGrey) {
    const Bitmap strip = Load("STONE");
    ASSERT_EQ(strip.Width, 840);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 840; ++x) {
            const uint8_t* p = strip.PixelAt(x, y);
            ASSERT_TRUE(IsKey(p) || IsGrey(p)) << x << "," << y;
        }
    for (int f = 0; f < 21; ++f) // no frame reaches its corners
        for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}})
            EXPECT_TRUE(IsKey(strip.PixelAt(40 * f + x, y))) << "frame " << f;
}

TEST(StoneStrip, DiscsHaveTheirDiametersCentredAndTheirColours) {
    const Bitmap strip = Load("STONE");
    struct Case {
        int Frame, First, Last;
        bool Black;
    };
    // 36 pixels across is pixels 2..37; 40 is 0..39; 38 is 1..38.
    const Case cases[] = {{0, 2, 37, true},  {14, 2, 37, false}, {15, 0, 39, true},  {16, 1, 38, true},
                          {17, 2, 37, true}, {18, 0, 39, false}, {19, 1, 38, false}, {20, 2, 37, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        for (int y : {19, 20}) EXPECT_EQ(Span(strip, c.Frame, y), std::make_pair(c.First, c.Last));
        // The same extent vertically: the disc is round.
        int top = -1, bottom = -1;
        for (int y = 0; y < 40; ++y)
            if (!IsKey(strip.PixelAt(40 * c.Frame + 20, y))) (top < 0 ? top : bottom) = y, bottom = y;
        EXPECT_EQ(top, c.First);
        EXPECT_EQ(bottom, c.Last);
        const int centre = Luma(strip.PixelAt(40 * c.Frame + 20, 20));
        if (c.Black)
            EXPECT_LT(centre, 80);
        else
            EXPECT_GT(centre, 170);
    }
}

TEST(StoneStrip, TheTurnNarrowsToItsEdgeAtFrameSixAndChangesFace) {
    const Bitmap strip = Load("STONE");
    int width[15];
    for (int f = 0; f <= 14; ++f) {
        const auto [first, last] = Span(strip, f, 20);
        ASSERT_GE(first, 0) << "frame " << f << " is empty";
        width[f] = last - first + 1;
    }
    // The first steps of a turn change the width by less than a pixel, so allow equal neighbours.
    for (int f = 1; f <= 6; ++f) EXPECT_LE(width[f], width[f - 1]) << f;
    for (int f = 7; f <= 14; ++f) EXPECT_GE(width[f], width[f - 1]) << f;
    EXPECT_LT(width[3], width[0] - 6);
    EXPECT_LT(width[10], width[14] - 6);
    EXPECT_LE(width[6], 6);
    for (int f = 0; f <= 14; ++f) {
        if (f != 6) {
            EXPECT_GT(width[f], width[6]) << f;
        }
    }
    // Black face before the edge, white after: the brightest pixel of the middle row tells them apart.
    for (int f = 0; f <= 14; ++f) {
        if (f == 6) continue;
        int sum = 0, n = 0;
        for (int x = 0; x < 40; ++x) {
            const uint8_t* p = strip.PixelAt(40 * f + x, 24);
            if (!IsKey(p)) sum += Luma(p), ++n;
        }
        if (f < 6) {
            EXPECT_LT(sum / n, 100) << f;
        } else {
            EXPECT_GT(sum / n, 120) << f;
        }
    }
}

constexpr const char* kGlyphs = "!,.0123456789:?ABCDEFGHIJKLMNOPQRSTUVWXYZ";

TEST(FontSheet, GlyphCellsHoldOnlyBodyOutlineAndKeyAndOtherCellsOnlyKey) {
    const Bitmap sheet = Load("SFONT");
    ASSERT_EQ(sheet.Width, 80);
    ASSERT_EQ(sheet.Height, 200);
    for (int font = 0; font < 2; ++font) {
        const int body = font == 0 ? 255 : 204;
        for (int c = 32; c < 132; ++c) {
            const bool hasGlyph =
                c < 128 && std::string(kGlyphs).find(static_cast<char>(c)) != std::string::npos;
            const int g = c - 32, cx = 8 * (g % 10), cy = 10 * (g / 10) + 100 * font;
            int bodies = 0;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 8; ++x) {
                    const uint8_t* p = sheet.PixelAt(cx + x, cy + y);
                    if (!hasGlyph) {
                        ASSERT_TRUE(IsKey(p)) << "code " << c << " font " << font;
                        continue;
                    }
                    ASSERT_TRUE(IsKey(p) || (IsGrey(p) && (p[0] == body || p[0] == 60))) << "code " << c;
                    if (!IsKey(p) && p[0] == body) {
                        ++bodies;
                        // The outline surrounds the body: no body pixel touches the key colour.
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int nx = x + dx, ny = y + dy;
                                if (nx < 0 || ny < 0 || nx > 7 || ny > 9) continue;
                                EXPECT_FALSE(IsKey(sheet.PixelAt(cx + nx, cy + ny))) << "code " << c;
                            }
                    }
                }
            if (hasGlyph) {
                EXPECT_GT(bodies, 3) << "code " << c;
            }
        }
    }
}

TEST(FontSheet, TheTwoFontsHaveTheSameShapesAndTheColonCellPointsRight) {
    const Bitmap sheet = Load("SFONT");
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(IsKey(sheet.PixelAt(x, y)), IsKey(sheet.PixelAt(x, y + 100))) << x << "," << y;
    // ':' is glyph 26: column 6, row 2. Its body columns grow shorter from left to right.
    int previous = 100;
    for (int x = 1; x < 7; ++x) {
        int height = 0;
        for (int y = 0; y < 10; ++y) height += sheet.PixelAt(48 + x, 20 + y)[0] == 255;
        EXPECT_LE(height, previous) << x;
        previous = height;
    }
    EXPECT_EQ(previous, 0);
}

// Mean and spread of the grey level over a rectangle.
void Stats(const Bitmap& b, int x0, int y0, int x1, int y1, double& mean, double& spread) {
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double v = Luma(b.PixelAt(x, y));
            sum += v, sum2 += v * v, ++n;
        }
    mean = sum / n;
    spread = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

TEST(Pictures, ShareAPlainGreyFrameForTheFontAndACloseMark) {
    for (const char* name : {"TITLE", "NOLOGO", "BOARD01", "BOARD02", "BOARD03", "BOARD04", "BOARD05"}) {
        SCOPED_TRACE(name);
        const Bitmap p = LoadPicture(name);
        ASSERT_EQ(p.Width, 360);
        // The lanes that carry the coordinates and counters: top y 5..14, left x 6..13, bottom y 345..354.
        struct Lane {
            int X0, Y0, X1, Y1;
        };
        for (const Lane& l : {Lane{20, 5, 339, 14}, Lane{6, 20, 13, 339}, Lane{20, 345, 339, 354}}) {
            double mean, spread;
            Stats(p, l.X0, l.Y0, l.X1, l.Y1, mean, spread);
            EXPECT_GT(mean, 110);
            EXPECT_LT(mean, 190);
            EXPECT_LT(spread, 8);
            for (int x = l.X0; x <= l.X1; x += 7) {
                const uint8_t* q = p.PixelAt(x, l.Y0);
                EXPECT_LE(std::abs(q[0] - q[2]), 8) << "frame is grey";
            }
        }
        // The close mark: a dark square border over X 343..355, Y 5..17, distinct from the frame around.
        for (const auto& [x, y] : {std::pair{343, 11}, {355, 11}, {349, 5}, {349, 17}})
            EXPECT_LT(Luma(p.PixelAt(x, y)), 100) << x << "," << y;
        EXPECT_GT(Luma(p.PixelAt(349, 3)), 110);
        // The bevel: lit outer edge at the top left, shaded at the bottom right.
        EXPECT_GT(Luma(p.PixelAt(180, 1)), Luma(p.PixelAt(180, 358)) + 60);
        EXPECT_GT(Luma(p.PixelAt(1, 180)), Luma(p.PixelAt(358, 180)) + 60);
    }
}

TEST(Pictures, BoardsAreDividedByDarkLinesWithFourDots) {
    for (const char* name : {"BOARD01", "BOARD02", "BOARD03", "BOARD04", "BOARD05"}) {
        SCOPED_TRACE(name);
        const Bitmap p = LoadPicture(name);
        for (int k = 0; k < 8; ++k) {
            const int at = 20 + 40 * k;
            double line, lineSpread, inside, insideSpread;
            Stats(p, at, 22, at, 337, line, lineSpread);
            Stats(p, at + 3, 22, at + 37, 337, inside, insideSpread);
            EXPECT_LT(line, 0.6 * inside) << "column " << at;
            Stats(p, 22, at, 337, at, line, lineSpread);
            EXPECT_LT(line, 0.6 * inside) << "row " << at;
        }
        for (const auto& [x, y] : {std::pair{100, 100}, {260, 100}, {100, 260}, {260, 260}}) {
            // Off the lines, next to the crossing: the dot is dark where the square is not.
            EXPECT_LT(Luma(p.PixelAt(x + 1, y + 1)), Luma(p.PixelAt(x + 8, y + 8)) - 25) << x << "," << y;
        }
    }
}

TEST(Pictures, ThePortraitBoardIsGreyscaleWithScanLines) {
    const Bitmap p = LoadPicture("BOARD05");
    double even = 0, odd = 0;
    for (int y = 22; y < 338; ++y)
        for (int x = 22; x < 338; ++x) {
            const uint8_t* q = p.PixelAt(x, y);
            ASSERT_LE(std::abs(q[0] - q[1]) + std::abs(q[1] - q[2]), 6) << x << "," << y;
            (y % 2 ? odd : even) += Luma(q);
        }
    EXPECT_LT(odd, 0.9 * even);
}

TEST(Icon, IsASmallGreenBoardInAGreyFrameAtEverySize) {
    for (int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        Bitmap icon;
        std::string error;
        ASSERT_TRUE(LoadIconAsset(size, icon, error)) << error;
        const uint8_t* board = icon.PixelAt(size / 4 + 1, size / 4 + 1);
        EXPECT_GT(board[1], board[2] + 40);
        EXPECT_GT(board[1], board[0] + 30);
        const uint8_t* frame = icon.PixelAt(size / 2, 0);
        EXPECT_TRUE(IsGrey(frame));
    }
}

} // namespace
} // namespace olv
