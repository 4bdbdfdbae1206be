// The title and menu pictures: a green board with discs seen in perspective under a spotlight.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/Pictures.h"

namespace olv::assetgen {
namespace {

struct V3 {
    double X, Y, Z;
};
V3 operator+(V3 a, V3 b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
V3 operator-(V3 a, V3 b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
V3 operator*(V3 a, double k) {
    return {a.X * k, a.Y * k, a.Z * k};
}
double Dot(V3 a, V3 b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
V3 Cross(V3 a, V3 b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
V3 Unit(V3 a) {
    return a * (1.0 / std::sqrt(Dot(a, a)));
}

// World units are board squares; y is up; the playing area is x, z in -4..4 on the plane y = 0.
constexpr double kEdge = 4.45;   // the board's wooden rim reaches this far
constexpr double kBase = -0.45;  // underside of the board, resting on the table
constexpr double kRadius = 0.42; // disc radius
constexpr double kThick = 0.13;  // disc thickness

struct Disc {
    double X, Z, Y; // centre of the underside
    bool BlackUp;
};

// A position from the middle of a game, and one white disc being put down.
std::vector<Disc> SceneDiscs() {
    const char* rows[8] = {"........", "...w....", "..wbbw..", "..bbwb..",
                           ".wwbbbw.", "...bwb..", "....w...", "........"};
    std::vector<Disc> discs;
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 8; ++c)
            if (rows[r][c] != '.') discs.push_back({-3.5 + c, -3.5 + r, 0.0, rows[r][c] == 'b'});
    discs.push_back({1.5, 2.5, 0.85, false});
    return discs;
}

struct Hit {
    double T = 1e30;
    V3 N{};
    int32_t Kind = 0; // 0 nothing, 1 table, 2 board top, 3 board side, 4 disc face, 5 disc side
    bool Black = false;
};

void HitDisc(const Disc& d, V3 o, V3 dir, Hit& best) {
    const double top = d.Y + kThick;
    // The flat faces.
    for (const double plane : {top, d.Y}) {
        if (std::abs(dir.Y) < 1e-12) break;
        const double t = (plane - o.Y) / dir.Y;
        if (t <= 1e-6 || t >= best.T) continue;
        const double x = o.X + t * dir.X - d.X, z = o.Z + t * dir.Z - d.Z;
        const double r2 = x * x + z * z;
        if (r2 > kRadius * kRadius) continue;
        // A faint dome and a rounded rim give the face its shading.
        const double r = std::sqrt(r2), rim = SmoothStep(kRadius - 0.06, kRadius, r);
        const double slope = (0.12 + 1.8 * rim * rim) / kRadius;
        const double up = plane == top ? 1.0 : -1.0;
        best = {t, Unit({x * slope, up, z * slope}), 4, plane == top ? d.BlackUp : !d.BlackUp};
    }
    // The rim.
    const double ox = o.X - d.X, oz = o.Z - d.Z;
    const double a = dir.X * dir.X + dir.Z * dir.Z, b = 2 * (ox * dir.X + oz * dir.Z),
                 c = ox * ox + oz * oz - kRadius * kRadius;
    const double disc = b * b - 4 * a * c;
    if (a < 1e-12 || disc < 0) return;
    const double t = (-b - std::sqrt(disc)) / (2 * a);
    if (t <= 1e-6 || t >= best.T) return;
    const double y = o.Y + t * dir.Y;
    if (y < d.Y || y > top) return;
    const V3 p = o + dir * t;
    // The upper half of the rim has the colour of the face above it.
    best = {t, Unit({p.X - d.X, 0, p.Z - d.Z}), 5, y > d.Y + kThick / 2 ? d.BlackUp : !d.BlackUp};
}

void HitBoard(V3 o, V3 dir, Hit& best) {
    // A box: slabs in x, y and z.
    double t0 = -1e30, t1 = 1e30;
    V3 n0{};
    const double lo[3] = {-kEdge, kBase, -kEdge}, hi[3] = {kEdge, 0.0, kEdge};
    const double os[3] = {o.X, o.Y, o.Z}, ds[3] = {dir.X, dir.Y, dir.Z};
    for (int32_t i = 0; i < 3; ++i) {
        if (std::abs(ds[i]) < 1e-12) {
            if (os[i] < lo[i] || os[i] > hi[i]) return;
            continue;
        }
        double a = (lo[i] - os[i]) / ds[i], b = (hi[i] - os[i]) / ds[i];
        double sign = -1;
        if (a > b) std::swap(a, b), sign = 1;
        if (a > t0) {
            t0 = a;
            n0 = {i == 0 ? sign : 0, i == 1 ? sign : 0, i == 2 ? sign : 0};
        }
        t1 = std::min(t1, b);
    }
    if (t0 > t1 || t0 <= 1e-6 || t0 >= best.T) return;
    best = {t0, n0, n0.Y > 0.5 ? 2 : 3, false};
}

void HitTable(V3 o, V3 dir, Hit& best) {
    if (dir.Y >= -1e-9) return;
    const double t = (kBase - o.Y) / dir.Y;
    if (t > 1e-6 && t < best.T) best = {t, {0, 1, 0}, 1, false};
}

Hit Trace(V3 o, V3 dir, const std::vector<Disc>& discs) {
    Hit best;
    HitTable(o, dir, best);
    HitBoard(o, dir, best);
    for (const Disc& d : discs) HitDisc(d, o, dir, best);
    return best;
}

// The lamp: up and to the left, a little towards the viewer.
const V3 kLamp = Unit({-0.45, 1.0, 0.30});

// 1.0 when the lamp is seen from p, less in shadow; the lamp direction is nudged per sample so that
// the samples of one pixel soften the shadow edges.
double Lit(V3 p, V3 lamp, const std::vector<Disc>& discs) {
    const Hit h = Trace(p + lamp * 1e-4, lamp, discs);
    return h.Kind >= 2 ? 0.0 : 1.0;
}

// A spotlight centred on the board.
double Spot(V3 p) {
    return 0.25 + 0.95 * std::exp(-(p.X * p.X + p.Z * p.Z) / 48.0);
}

Color BoardTop(V3 p) {
    if (std::abs(p.X) > 4.0 || std::abs(p.Z) > 4.0) {
        // The rim: dark polished wood with a faint grain.
        const double grain = Fbm(p.X * 1.5 + p.Z * 0.2, p.Z * 25.0 + p.X * 0.3, 61, 3);
        return Color{92, 52, 26} * (0.75 + 0.5 * grain);
    }
    const double fibre = Fbm(p.X * 30, p.Z * 30, 62, 3) - 0.5;
    Color c = Color{28, 118, 58} * (1.0 + 0.12 * fibre + 0.06 * (Fbm(p.X, p.Z, 63, 3) - 0.5));
    const double lx = std::abs(p.X - std::round(p.X)), lz = std::abs(p.Z - std::round(p.Z));
    if (std::min(lx, lz) < 0.022 || std::abs(p.X) > 3.97 || std::abs(p.Z) > 3.97) c = Color{10, 42, 20};
    for (const double dx : {-2.0, 2.0})
        for (const double dz : {-2.0, 2.0})
            if (std::hypot(p.X - dx, p.Z - dz) < 0.065) c = Color{10, 42, 20};
    return c;
}

Color Shade(const Hit& h, V3 p, V3 dir, V3 lamp, const std::vector<Disc>& discs) {
    const double spot = Spot(p);
    const double diffuse = std::max(0.0, Dot(h.N, lamp));
    const double light = h.Kind == 4 || h.Kind == 5 ? 1.0 : Lit(p, lamp, discs);
    const V3 halfway = Unit(lamp - dir);
    const double spec = std::pow(std::max(0.0, Dot(h.N, halfway)), 40.0);
    switch (h.Kind) {
    case 1: {
        const double grain = Fbm(p.X * 0.8, p.Z * 6.0, 64, 3);
        const Color table = Color{40, 30, 26} * (0.8 + 0.4 * grain);
        return table * (spot * spot * (0.25 + 0.75 * diffuse * light));
    }
    case 2: {
        const bool rim = std::abs(p.X) > 4.0 || std::abs(p.Z) > 4.0;
        return BoardTop(p) * (spot * (0.30 + 0.85 * diffuse * light)) +
               Grey(255 * spot * light * spec * (rim ? 0.35 : 0.04));
    }
    case 3:
        return Color{70, 40, 20} * (spot * (0.25 + 0.75 * diffuse)) + Grey(60 * spec);
    default: {
        const double albedo = h.Black ? 0.07 : 0.86, gloss = h.Black ? 0.55 : 0.3;
        return Grey(255 * (albedo * spot * (0.32 + 0.75 * diffuse) + gloss * spec * spot));
    }
    }
}

Image RenderScene() {
    const std::vector<Disc> discs = SceneDiscs();
    const V3 eye{0.0, 8.6, 9.6}, target{0.0, -0.2, -0.6};
    const V3 forward = Unit(target - eye), right = Unit(Cross(forward, {0, 1, 0})),
             up = Cross(right, forward);
    const double halfHeight = std::tan(23.0 * 3.14159265358979323846 / 180.0);
    constexpr int32_t kGrid = 3;
    Image image(360, 360);
    for (int32_t y = 0; y < 360; ++y) {
        for (int32_t x = 0; x < 360; ++x) {
            Color sum;
            for (int32_t j = 0; j < kGrid; ++j) {
                for (int32_t i = 0; i < kGrid; ++i) {
                    const double sx = (x + (i + 0.5) / kGrid - 180.0) / 180.0;
                    const double sy = (180.0 - y - (j + 0.5) / kGrid) / 180.0;
                    const V3 dir = Unit(forward + right * (sx * halfHeight) + up * (sy * halfHeight));
                    // Nine lamp positions spread over a small disc soften the shadows.
                    const V3 lamp = Unit(kLamp + V3{(i - 1) * 0.05, 0, (j - 1) * 0.05});
                    const Hit h = Trace(eye, dir, discs);
                    if (h.Kind == 0) {
                        sum = sum + Color{6, 9, 14};
                        continue;
                    }
                    sum = sum + Shade(h, eye + dir * h.T, dir, lamp, discs);
                }
            }
            image.At(x, y) = sum * (1.0 / (kGrid * kGrid));
        }
    }
    return image;
}

} // namespace

Bitmap MakeTitle(bool withText) {
    Image image = RenderScene();
    if (withText) {
        const LetteringStyle title{46, 8.5, 4, 2.4, {255, 244, 190}, {236, 160, 42}, {46, 24, 8}, 0.65};
        DrawLettering(image, "OLVENDRA", 180, 32, title);
        const LetteringStyle sub{13, 2.6, 9, 1.6, {236, 246, 236}, {176, 214, 184}, {14, 30, 20}, 0.5};
        DrawLettering(image, "REVERSI", 180, 88, sub);
    }
    DrawWindowFrame(image);
    return ToBitmap(image);
}

} // namespace olv::assetgen
