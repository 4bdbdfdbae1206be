// The window frame shared by every picture, and the five board pictures with their materials.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Pictures.h"

namespace olv::assetgen {
namespace {

// How far a frame pixel lies inside the frame from the window's edge (outer) or from the playing
// area 20..339 (inner), and whether that nearest edge faces the light (top or left).
struct FrameEdges {
    int32_t Outer;
    bool OuterLit;
    int32_t Inner;
    bool InnerTopLeft;
};

FrameEdges MeasureFrame(int32_t x, int32_t y) {
    const int32_t left = x, top = y, right = 359 - x, bottom = 359 - y;
    FrameEdges e{};
    e.Outer = std::min({left, top, right, bottom});
    e.OuterLit = std::min(left, top) <= std::min(right, bottom);
    const int32_t gapX = x < 20 ? 19 - x : (x > 339 ? x - 340 : -1);
    const int32_t gapY = y < 20 ? 19 - y : (y > 339 ? y - 340 : -1);
    e.Inner = std::max(gapX, gapY);
    e.InnerTopLeft = gapY >= gapX ? y < 20 : x < 20;
    return e;
}

Color FrameColor(int32_t x, int32_t y) {
    const FrameEdges e = MeasureFrame(x, y);
    // A plain face, faintly lighter at the top, with a grain too faint to disturb the bitmap font.
    const double face = 158.0 - 16.0 * y / 359.0 + 3.0 * (Fbm(x / 3.0, y / 40.0, 71, 2) - 0.5);
    if (e.Outer == 0) return Grey(46);
    if (e.Outer <= 2) return Grey(e.OuterLit ? (e.Outer == 1 ? 232 : 206) : (e.Outer == 1 ? 84 : 112));
    if (e.Inner == 0) return Grey(e.InnerTopLeft ? 70 : 214);
    if (e.Inner <= 2) return Grey(e.InnerTopLeft ? (e.Inner == 1 ? 104 : 132) : (e.Inner == 1 ? 194 : 176));
    return Grey(face);
}

// A small raised square button with an X, over X 343..355, Y 5..17.
void DrawCloseMark(Image& image) {
    for (int32_t y = 5; y <= 17; ++y) {
        for (int32_t x = 343; x <= 355; ++x) {
            const int32_t i = x - 343, j = y - 5;
            double v = 176;
            if (i == 0 || j == 0 || i == 12 || j == 12)
                v = 52;
            else if (i == 1 || j == 1)
                v = 236;
            else if (i == 11 || j == 11)
                v = 118;
            image.At(x, y) = Grey(v);
        }
    }
    // The X: two strokes 1.6 pixels wide from (346.5, 8.5) to (352.5, 14.5), anti-aliased.
    const Coverage cross = [](double x, double y) {
        const double d = std::min(SegmentDistance(x, y, 346.6, 8.6, 352.4, 14.4),
                                  SegmentDistance(x, y, 352.4, 8.6, 346.6, 14.4));
        return d < 0.85 ? 1.0 : 0.0;
    };
    Paint(image, 345, 7, 354, 16, 4, cross, [](double, double) { return Grey(40); });
}

// Material shaders: colour at a continuous point of the picture.
Color Felt(double x, double y) {
    const auto px = static_cast<int32_t>(std::floor(x)), py = static_cast<int32_t>(std::floor(y));
    const double mottle = Fbm(x / 45.0, y / 45.0, 11, 4) - 0.5;
    const double fibre = Hash(px, py, 12) - 0.5;
    const double nap = Fbm(x / 2.5, y / 9.0, 13, 2) - 0.5;
    const double k = 1.0 + 0.10 * mottle + 0.07 * fibre + 0.06 * nap;
    return Color{26, 112, 56} * k;
}

Color Wood(double x, double y) {
    const double warp = 10.0 * Fbm(x / 140.0, y / 40.0, 21, 4);
    const double ring =
        (y + warp + 6.0 * std::sin(x / 95.0 + 0.8) + 0.004 * (x - 180) * (x - 180) / 6.0) / 9.0;
    const double g = 0.5 + 0.5 * std::sin(2 * kPi * ring);
    const double late = std::pow(g, 5.0);
    const double fibre = Fbm(x / 30.0, y * 1.2, 22, 3) - 0.5;
    const double pores =
        Hash(static_cast<int32_t>(std::floor(x / 3.0)), static_cast<int32_t>(std::floor(y)), 23);
    const Color light{232, 196, 142}, dark{190, 135, 78};
    Color c = Mix(light, dark, 0.62 * late + 0.18 * (Fbm(x / 90.0, y / 25.0, 24, 3) - 0.3));
    c = c * (1.0 + 0.08 * fibre - (pores > 0.93 ? 0.05 : 0.0));
    return c;
}

// Height of the raised lozenges of checker plate, 0 (flat) to 1 (ridge).
double PlateHeight(double x, double y) {
    constexpr double kCell = 20.0;
    const double cx = std::floor(x / kCell), cy = std::floor(y / kCell);
    const double u = x - (cx + 0.5) * kCell, v = y - (cy + 0.5) * kCell;
    const bool flip = static_cast<int64_t>(cx + cy) % 2 != 0;
    const double a = flip ? -kPi / 4 : kPi / 4;
    const double along = u * std::cos(a) + v * std::sin(a), across = -u * std::sin(a) + v * std::cos(a);
    // A capsule 17 pixels long and 6 wide with rounded shoulders.
    const double d = std::hypot(std::max(std::abs(along) - 5.5, 0.0), across);
    return SmoothStep(3.2, 1.0, d) * (1.0 - 0.25 * (d / 3.2));
}

Color Plate(double x, double y) {
    constexpr double kEps = 0.3;
    const double hx = (PlateHeight(x + kEps, y) - PlateHeight(x - kEps, y)) / (2 * kEps);
    const double hy = (PlateHeight(x, y + kEps) - PlateHeight(x, y - kEps)) / (2 * kEps);
    // Normal of a relief 1.8 pixels high; light from the upper left.
    double nx = -1.8 * hx, ny = -1.8 * hy, nz = 1.0;
    const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= n, ny /= n, nz /= n;
    const double lx = -0.5, ly = -0.6, lz = 0.62;
    const double diffuse = nx * lx + ny * ly + nz * lz;
    const double brushed = Fbm(x / 70.0, y * 1.6, 31, 3) - 0.5;
    const double sheen = 0.5 + 0.5 * std::sin((x + y * 0.35) / 95.0 + 2.0 * Fbm(x / 120.0, y / 120.0, 32, 2));
    const double base = 140.0 + 18.0 * sheen + 20.0 * brushed + 14.0 * PlateHeight(x, y);
    const double v = base * (0.40 + 0.75 * diffuse) + 70.0 * std::pow(std::max(0.0, diffuse), 14.0);
    return Color{v * 0.97, v * 0.99, v * 1.03};
}

Color Straw(double x, double y) {
    // Rush strands 3 pixels high run across; hemp warp threads bind them every 15 pixels, each row
    // of strands offset so the binding points stagger.
    constexpr double kStrand = 4.0, kWarp = 20.0;
    const double row = std::floor(y / kStrand);
    const double across = (y - row * kStrand) / kStrand; // 0..1 over the strand's height
    const double shift = (static_cast<int64_t>(row) % 2) * kWarp * 0.5;
    const double along = (x + shift) / kWarp;
    const double segment = std::floor(along), t = along - segment;
    const auto r = static_cast<int32_t>(row), s = static_cast<int32_t>(segment);
    const double round = std::sin(kPi * across);          // the strand's curve across
    const double pinch = 0.88 + 0.12 * std::sin(kPi * t); // dips where the warp binds it
    const double tone = 0.95 + 0.08 * Hash(r, s, 41);     // each strand its own shade
    const double green = Hash(r, 0, 42) * 0.5 + 0.5 * Fbm(x / 60.0, y / 60.0, 43, 3);
    const double fibre = Fbm(x / 5.0, y * 2.0, 44, 2) - 0.5;
    const Color gold{214, 190, 118}, sage{176, 178, 102};
    Color c = Mix(gold, sage, 0.55 * green);
    c = c * (tone * (0.80 + 0.20 * round) * pinch + 0.08 * fibre);
    const double warpLine = std::abs(t - 0.5) > 0.475 ? 0.88 : 1.0; // the thread itself
    return c * warpLine;
}

// A soft pool of light over the playing area.
double Lighting(double x, double y) {
    const double dx = (x - 160) / 260.0, dy = (y - 150) / 260.0;
    return 1.08 - 0.30 * (dx * dx + dy * dy);
}

Image RenderMaterial(Color (*material)(double, double)) {
    return Render(360, 360, 3, [material](double x, double y) { return material(x, y) * Lighting(x, y); });
}

Image MakeScanLinedPortrait() {
    Image image = MakePortrait();
    GaussianBlur(image, 0.9);
    for (int32_t y = 0; y < 360; ++y) {
        for (int32_t x = 0; x < 360; ++x) {
            // Fine grain, then every other line darker like a television picture.
            const double grain = 6.0 * (Hash(x, y, 51) - 0.5);
            // Lifted blacks, as in an old print, keep the dark grid lines visible over hair and clothes.
            const double v = (34.0 + 0.92 * image.At(x, y).R + grain) * (y % 2 == 1 ? 0.78 : 1.0);
            image.At(x, y) = Grey(v);
        }
    }
    return image;
}

} // namespace

void DrawWindowFrame(Image& image) {
    for (int32_t y = 0; y < 360; ++y)
        for (int32_t x = 0; x < 360; ++x)
            if (x < 20 || y < 20 || x > 339 || y > 339) image.At(x, y) = FrameColor(x, y);
    DrawCloseMark(image);
}

void DrawGrid(Image& image, Color line, double lineAlpha) {
    // Lines on the first column and row of every square (20 + 40k), and the far border at 339.
    auto onLine = [](int32_t v) { return v == 339 || (v >= 20 && v < 340 && (v - 20) % 40 == 0); };
    for (int32_t y = 20; y <= 339; ++y)
        for (int32_t x = 20; x <= 339; ++x)
            if (onLine(x) || onLine(y)) image.Blend(x, y, line, lineAlpha);
    for (const double cx : {100.5, 260.5}) {
        for (const double cy : {100.5, 260.5}) {
            const Coverage dot = [cx, cy](double x, double y) {
                return std::hypot(x - cx, y - cy) < 2.7 ? 1.0 : 0.0;
            };
            const auto x0 = static_cast<int32_t>(cx) - 4, y0 = static_cast<int32_t>(cy) - 4;
            Paint(image, x0, y0, x0 + 9, y0 + 9, 4, dot, [line](double, double) { return line; });
        }
    }
}

Bitmap MakeBoard(int32_t index) {
    Image image(360, 360);
    switch (index) {
    case 0:
        image = RenderMaterial(Felt);
        DrawGrid(image, {8, 40, 18}, 0.9);
        break;
    case 1:
        image = RenderMaterial(Wood);
        DrawGrid(image, {74, 44, 18}, 0.85);
        break;
    case 2:
        image = RenderMaterial(Plate);
        DrawGrid(image, {28, 30, 34}, 0.9);
        break;
    case 3:
        image = RenderMaterial(Straw);
        DrawGrid(image, {62, 48, 20}, 0.85);
        break;
    default:
        image = MakeScanLinedPortrait();
        DrawGrid(image, Grey(18), 0.8);
        break;
    }
    DrawWindowFrame(image);
    return ToBitmap(image);
}

} // namespace olv::assetgen
