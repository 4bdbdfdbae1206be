// The colour-keyed sprite sheets (disc strip, bitmap font) and the program icon.
#include "tools/assetgen/Sprites.h"

#include <array>
#include <cmath>
#include <cstring>

#include "tools/assetgen/Raster.h"

namespace olv::assetgen {
namespace {

void SetKey(uint8_t* p) {
    p[0] = 0;   // blue
    p[1] = 0;   // green
    p[2] = 255; // red
}

void SetGrey(uint8_t* p, uint8_t v) {
    p[0] = p[1] = p[2] = v;
}

// ---- Discs ---------------------------------------------------------------------------------------

// Light from the upper left and a little in front, as on the board pictures.
struct Vec {
    double X, Y, Z;
};
Vec Normalize(Vec v) {
    const double n = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return {v.X / n, v.Y / n, v.Z / n};
}
double Dot(Vec a, Vec b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
const Vec kLight = Normalize({-0.55, -0.65, 1.0});
const Vec kHalf = Normalize({kLight.X, kLight.Y, kLight.Z + 1.0});

struct DiscSample {
    bool Hit = false;
    double Grey = 0;
};

// A disc of the given radius and 4-pixel thickness, black face on its local +z side, turned by
// angle about the picture's vertical axis and seen straight from above. (u, v) is the offset of the
// sample from the frame's centre, v downward.
DiscSample ShadeDisc(double u, double v, double radius, double angle) {
    constexpr double kHalfThickness = 2.0;
    if (v * v >= radius * radius) return {};
    const double s = std::sin(angle), c = std::cos(angle);
    // The view ray in the disc's own frame: origin (u c, v, u s), direction (s, 0, -c).
    const double w = std::sqrt(radius * radius - v * v);
    double t0 = -1e9, t1 = 1e9;
    bool sideFirst = false;
    if (std::abs(s) > 1e-12) {
        double a = (-w - u * c) / s, b = (w - u * c) / s;
        if (a > b) std::swap(a, b);
        t0 = a;
        t1 = b;
        sideFirst = true;
    } else if (std::abs(u * c) > w) {
        return {};
    }
    if (std::abs(c) > 1e-12) {
        double a = (u * s - kHalfThickness) / c, b = (u * s + kHalfThickness) / c;
        if (a > b) std::swap(a, b);
        if (a > t0) {
            t0 = a;
            sideFirst = false;
        }
        t1 = std::min(t1, b);
    } else if (std::abs(u * s) > kHalfThickness) {
        return {};
    }
    if (t0 > t1) return {};

    const double lx = u * c + t0 * s, lz = u * s - t0 * c;
    Vec n;
    double albedo, gloss;
    if (sideFirst) {
        n = {lx / radius, v / radius, 0};
        const bool blackHalf = lz > 0;
        albedo = blackHalf ? 0.16 : 0.78;
        gloss = 0.25;
    } else {
        // A faintly domed face, with a rounded rim over its outer 2.5 pixels.
        const double r = std::hypot(lx, v);
        const double rim = SmoothStep(radius - 2.5, radius, r);
        const double slope = 0.10 + 1.6 * rim * rim;
        const double side = lz > 0 ? 1.0 : -1.0;
        n = Normalize({lx / radius * slope, v / radius * slope, side});
        const bool black = lz > 0;
        albedo = black ? 0.085 : 0.86;
        gloss = black ? 0.42 : 0.22;
    }
    // Back to the view frame: rotate the normal about the vertical axis by -angle.
    const Vec world{n.X * c + n.Z * s, n.Y, -n.X * s + n.Z * c};
    const double diffuse = std::max(0.0, Dot(world, kLight));
    const double specular = std::pow(std::max(0.0, Dot(world, kHalf)), 28.0);
    const double lit = albedo * (0.38 + 0.72 * diffuse) + gloss * specular;
    return {true, 255.0 * lit};
}

// One 40 x 40 frame at (x0, 0) of the strip. A pixel belongs to the disc when at least half of its
// samples hit it; every other pixel is exactly the key colour, so no reddish fringe can appear.
void DrawDiscFrame(Bitmap& strip, int32_t x0, double radius, double angle) {
    constexpr int32_t kGrid = 6;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            double sum = 0;
            int32_t hits = 0;
            for (int32_t j = 0; j < kGrid; ++j) {
                for (int32_t i = 0; i < kGrid; ++i) {
                    const DiscSample s =
                        ShadeDisc(x + (i + 0.5) / kGrid - 20.0, y + (j + 0.5) / kGrid - 20.0, radius, angle);
                    if (!s.Hit) continue;
                    sum += s.Grey;
                    ++hits;
                }
            }
            uint8_t* p = strip.PixelAt(x0 + x, y);
            if (2 * hits < kGrid * kGrid) {
                SetKey(p);
                continue;
            }
            // Partly covered edge pixels darken a little, as the disc's edge would against the board.
            const double coverage = static_cast<double>(hits) / (kGrid * kGrid);
            const double grey = sum / hits * (0.55 + 0.45 * coverage);
            SetGrey(p, static_cast<uint8_t>(std::lround(Clamp(grey, 6.0, 250.0))));
        }
    }
}

// ---- Font ----------------------------------------------------------------------------------------

struct GlyphArt {
    char Code;
    std::array<const char*, 8> Rows; // 6 columns each; '#' is the glyph's body
};

// Letters are 7 rows tall on a common baseline; the eighth row holds only the comma's tail.
const GlyphArt kGlyphs[] = {
    {'!', {"..##..", "..##..", "..##..", "..##..", "..##..", "......", "..##..", "......"}},
    {',', {"......", "......", "......", "......", "......", "..##..", "..##..", ".##..."}},
    {'.', {"......", "......", "......", "......", "......", "..##..", "..##..", "......"}},
    {'0', {".####.", "##..##", "##.###", "###.##", "##..##", "##..##", ".####.", "......"}},
    {'1', {"..##..", ".###..", "..##..", "..##..", "..##..", "..##..", ".####.", "......"}},
    {'2', {".####.", "##..##", "....##", "..###.", ".##...", "##....", "######", "......"}},
    {'3', {".####.", "##..##", "....##", "..###.", "....##", "##..##", ".####.", "......"}},
    {'4', {"...###", "..####", ".##.##", "##..##", "######", "....##", "....##", "......"}},
    {'5', {"######", "##....", "#####.", "....##", "....##", "##..##", ".####.", "......"}},
    {'6', {".####.", "##....", "##....", "#####.", "##..##", "##..##", ".####.", "......"}},
    {'7', {"######", "....##", "...##.", "..##..", "..##..", "..##..", "..##..", "......"}},
    {'8', {".####.", "##..##", "##..##", ".####.", "##..##", "##..##", ".####.", "......"}},
    {'9', {".####.", "##..##", "##..##", ".#####", "....##", "....##", ".####.", "......"}},
    {':', {"##....", "###...", "####..", "#####.", "####..", "###...", "##....", "......"}},
    {'?', {".####.", "##..##", "....##", "...##.", "..##..", "......", "..##..", "......"}},
    {'A', {"..##..", ".####.", "##..##", "##..##", "######", "##..##", "##..##", "......"}},
    {'B', {"#####.", "##..##", "##..##", "#####.", "##..##", "##..##", "#####.", "......"}},
    {'C', {".####.", "##..##", "##....", "##....", "##....", "##..##", ".####.", "......"}},
    {'D', {"####..", "##.##.", "##..##", "##..##", "##..##", "##.##.", "####..", "......"}},
    {'E', {"######", "##....", "##....", "#####.", "##....", "##....", "######", "......"}},
    {'F', {"######", "##....", "##....", "#####.", "##....", "##....", "##....", "......"}},
    {'G', {".####.", "##..##", "##....", "##.###", "##..##", "##..##", ".####.", "......"}},
    {'H', {"##..##", "##..##", "##..##", "######", "##..##", "##..##", "##..##", "......"}},
    {'I', {".####.", "..##..", "..##..", "..##..", "..##..", "..##..", ".####.", "......"}},
    {'J', {"..####", "...##.", "...##.", "...##.", "...##.", "##.##.", ".###..", "......"}},
    {'K', {"##..##", "##.##.", "####..", "###...", "####..", "##.##.", "##..##", "......"}},
    {'L', {"##....", "##....", "##....", "##....", "##....", "##....", "######", "......"}},
    {'M', {"#....#", "##..##", "######", "##..##", "##..##", "##..##", "##..##", "......"}},
    {'N', {"##..##", "###.##", "######", "##.###", "##..##", "##..##", "##..##", "......"}},
    {'O', {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", ".####.", "......"}},
    {'P', {"#####.", "##..##", "##..##", "#####.", "##....", "##....", "##....", "......"}},
    {'Q', {".####.", "##..##", "##..##", "##..##", "##.###", ".####.", "....##", "......"}},
    {'R', {"#####.", "##..##", "##..##", "#####.", "####..", "##.##.", "##..##", "......"}},
    {'S', {".####.", "##..##", "##....", ".####.", "....##", "##..##", ".####.", "......"}},
    {'T', {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "......"}},
    {'U', {"##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####.", "......"}},
    {'V', {"##..##", "##..##", "##..##", "##..##", "##..##", ".####.", "..##..", "......"}},
    {'W', {"##..##", "##..##", "##..##", "##..##", "######", "######", "##..##", "......"}},
    {'X', {"##..##", "##..##", ".####.", "..##..", ".####.", "##..##", "##..##", "......"}},
    {'Y', {"##..##", "##..##", "##..##", ".####.", "..##..", "..##..", "..##..", "......"}},
    {'Z', {"######", "....##", "...##.", "..##..", ".##...", "##....", "######", "......"}},
};

constexpr uint8_t kOutline = 60;

// Draws one glyph into its 8 x 10 cell at (cx, cy): the body at columns 1..6 and rows 1..8 of the
// cell, then a one-pixel outline on every key pixel that touches the body, diagonals included.
void DrawGlyph(Bitmap& sheet, int32_t cx, int32_t cy, const GlyphArt& glyph, uint8_t body) {
    bool isBody[10][8] = {};
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 6; ++c) isBody[r + 1][c + 1] = glyph.Rows[r][c] == '#';
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            uint8_t* p = sheet.PixelAt(cx + x, cy + y);
            if (isBody[y][x]) {
                SetGrey(p, body);
                continue;
            }
            bool touches = false;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = x + dx, ny = y + dy;
                    touches |= nx >= 0 && nx < 8 && ny >= 0 && ny < 10 && isBody[ny][nx];
                }
            if (touches) SetGrey(p, kOutline);
        }
    }
}

} // namespace

Bitmap MakeStoneStrip() {
    Bitmap strip(840, 40);
    // Frames 0..6 turn the disc a quarter in six steps of 15 degrees, so that frame 6 shows its
    // edge; frames 6..14 finish the half turn in eight steps of 11.25 degrees.
    for (int32_t f = 0; f <= 14; ++f) {
        const double degrees = f <= 6 ? 15.0 * f : 90.0 + 11.25 * (f - 6);
        DrawDiscFrame(strip, 40 * f, 18.0, degrees * kPi / 180.0);
    }
    const double dropRadii[3] = {20.0, 19.0, 18.0};
    for (int32_t i = 0; i < 3; ++i) {
        DrawDiscFrame(strip, 40 * (15 + i), dropRadii[i], 0.0);
        DrawDiscFrame(strip, 40 * (18 + i), dropRadii[i], kPi);
    }
    return strip;
}

Bitmap MakeFontSheet() {
    Bitmap sheet(80, 200);
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 80; ++x) SetKey(sheet.PixelAt(x, y));
    const uint8_t bodies[2] = {255, 204};
    for (int32_t font = 0; font < 2; ++font) {
        for (const GlyphArt& glyph : kGlyphs) {
            const int32_t g = glyph.Code - 32;
            DrawGlyph(sheet, 8 * (g % 10), 10 * (g / 10) + 100 * font, glyph, bodies[font]);
        }
    }
    return sheet;
}

Bitmap MakeIcon(int32_t size) {
    const double s = size;
    const double frame = std::max(2.0, std::round(s / 8.0));
    const int32_t squares = size < 32 ? 4 : 8;
    const double cell = (s - 2 * frame) / squares;
    const Color felt{34, 128, 62};
    const Shader shader = [=](double x, double y) -> Color {
        if (x < frame || y < frame || x > s - frame || y > s - frame) {
            // Raised grey frame: lit from the upper left.
            const double nearLit = std::min(x, y), nearShaded = std::min(s - x, s - y);
            if (std::min(nearLit, nearShaded) < frame * 0.35) return Grey(nearLit < nearShaded ? 225 : 92);
            return Grey(168);
        }
        const double bx = (x - frame) / cell, by = (y - frame) / cell;
        const double mid = squares / 2.0;
        for (const auto& d : {std::array<double, 3>{mid - 0.5, mid - 0.5, 235},
                              {mid + 0.5, mid + 0.5, 235},
                              {mid + 0.5, mid - 0.5, 22},
                              {mid - 0.5, mid + 0.5, 22}}) {
            if (std::hypot(bx - d[0], by - d[1]) < 0.40) {
                const double shade = 1.0 - 0.25 * (bx - d[0] + by - d[1]);
                return Grey(Clamp(d[2] * shade + (d[2] < 100 ? 20 * (1 - shade) : 0), 0, 255));
            }
        }
        const double lineX = std::abs(bx - std::round(bx)) * cell,
                     lineY = std::abs(by - std::round(by)) * cell;
        if (size >= 32 && std::min(lineX, lineY) < 0.5) return {16, 70, 32};
        return felt * (1.05 - 0.1 * (x + y) / (2 * s));
    };
    return ToBitmap(Render(size, size, 4, shader));
}

} // namespace olv::assetgen
