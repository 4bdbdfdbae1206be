// The portrait board's picture: an imagined young woman, lit from the left, in shades of grey.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Pictures.h"

namespace olv::assetgen {
namespace {

// 0 outside, 1 inside an ellipse, with a soft edge about soft pixels wide.
double Ellipse(double x, double y, double cx, double cy, double rx, double ry, double soft) {
    const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
    const double w = soft / std::min(rx, ry);
    return SmoothStep(1 + w, 1 - w, d);
}

double Gauss(double x, double y, double cx, double cy, double sx, double sy) {
    const double dx = (x - cx) / sx, dy = (y - cy) / sy;
    return std::exp(-0.5 * (dx * dx + dy * dy));
}

// Light from the upper left, in front.
constexpr double kLx = -0.52, kLy = -0.42, kLz = 0.74;

double Lambert(double nx, double ny) {
    const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    return std::max(0.0, nx * kLx + ny * kLy + nz * kLz);
}

double Background(double x, double y) {
    const double glow = 0.22 * Gauss(x, y, 110, 120, 120, 120);
    return 0.34 - 0.14 * y / 360 + glow + 0.04 * (Fbm(x / 70, y / 70, 81, 3) - 0.5);
}

// Hair: fine strands flowing down and outwards from a parting at x 160, with a soft sheen.
double Hair(double x, double y) {
    const double flow = (x - 160) * (0.6 + 0.4 * SmoothStep(100, 260, y));
    const double strands = 0.5 + 0.5 * (Fbm(flow / 2.2, y / 45.0, 82, 3) - 0.5);
    const double body = Lambert(Clamp((x - 180) / 115, -0.95, 0.95), Clamp((y - 150) / 170, -0.95, 0.95));
    const double sheen = std::pow(body, 6.0);
    return 0.06 + 0.16 * body + 0.16 * strands * body + 0.35 * sheen * strands;
}

// The mass of hair behind the head, falling to the shoulders.
double HairMask(double x, double y) {
    const double crown = Ellipse(x, y, 180, 150, 94, 102, 3);
    const double fall = SmoothStep(84, 80, std::abs(x - 180) - 0.12 * std::max(0.0, y - 160)) *
                        SmoothStep(304, 296, y + 0.004 * (x - 180) * (x - 180));
    return std::max(crown, fall * SmoothStep(140, 150, y));
}

// Hair lying in front of the face: a side-swept fringe and two locks along the cheeks.
double FrontHair(double x, double y) {
    const double hairline = 104 + 22 * SmoothStep(235, 125, x) + 2.5 * std::sin(x / 4.5);
    const double fringe = SmoothStep(-1.2, 1.2, hairline - y);
    const double lockEdge = 55 - 0.10 * std::max(0.0, y - 150) + 2 * std::sin(y / 6.0);
    const double lock = SmoothStep(-1.2, 1.2, std::abs(x - 180) - lockEdge) * SmoothStep(275, 255, y);
    return std::max(fringe, lock) * HairMask(x, y);
}

double FaceMask(double x, double y) {
    return std::max(Ellipse(x, y, 180, 160, 64, 80, 1.5), Ellipse(x, y, 180, 200, 50, 58, 1.5));
}

double Skin(double x, double y) {
    const double nx = Clamp((x - 180) / 70, -0.97, 0.97), ny = Clamp((y - 168) / 110, -0.97, 0.97);
    double v = 0.80 * (0.20 + 0.85 * Lambert(nx, ny));
    v *= 1 + 0.08 * Gauss(x, y, 150, 178, 14, 10) + 0.05 * Gauss(x, y, 178, 120, 28, 12);
    return v;
}

double Eye(double x, double y, double ex, double ey, double v) {
    const double dx = x - ex, dy = y - ey;
    // Eye socket shade, the crease of the upper lid and the lower lid's line.
    v *= 1 - 0.20 * Gauss(x, y, ex, ey - 2, 17, 9);
    v *= 1 - 0.18 * Gauss(dx, dy - (-9 + 0.02 * dx * dx), 0, 0, 12, 1.2);
    const double halfWidth = 13.0, t = std::abs(dx) / halfWidth;
    if (t >= 1) return v;
    const double upper = -6.0 * (1 - t * t), lower = 4.5 * (1 - t * t);
    if (dy >= upper && dy <= lower) {
        double e = 0.74 * v / 0.6;
        const double r = std::hypot(dx - 1, dy + 0.5);
        if (r < 5.6) e = 0.20 + 0.12 * (r / 5.6) + 0.05 * std::sin(std::atan2(dy, dx) * 9);
        if (r < 2.3) e = 0.04;
        if (std::hypot(dx + 0.8, dy + 2.2) < 1.2) e = 0.95;
        e *= 1 - 0.35 * SmoothStep(upper + 2.5, upper, dy); // the lid's shadow
        return std::min(e, 0.9);
    }
    // Lashes along the upper lid, thicker and lifted at the outer corner.
    const double outer = (ex < 180 ? -dx : dx) > 6 ? 1.0 : 0.0;
    if (dy < upper && dy > upper - 1.6 - 1.2 * outer * t) return 0.08;
    if (dy > lower && dy < lower + 0.7) return v * 0.8;
    return v;
}

double Brow(double x, double y, double ex, double v) {
    const double dx = (x - ex) * (ex < 180 ? -1 : 1); // outward positive
    if (dx < -15 || dx > 18) return v;
    const double centre = 133 - 5 * std::exp(-dx * dx / 120.0) + 0.04 * dx;
    const double half = 2.6 - 1.6 * SmoothStep(-15, 18, dx);
    const double d = std::abs(y - centre);
    return Mix(Grey(v), Grey(0.16), SmoothStep(half + 0.8, half - 0.4, d)).R;
}

double Nose(double x, double y, double v) {
    v *= 1 - 0.14 * Gauss(x, y, 190, 175, 3.5, 20);
    v *= 1 + 0.10 * Gauss(x, y, 178, 190, 4, 5);
    v *= 1 - 0.30 * Gauss(x, y, 181, 204, 9, 2.5);
    v *= 1 - 0.55 * Ellipse(x, y, 172, 201, 3.6, 1.8, 1) - 0.55 * Ellipse(x, y, 189, 201, 3.6, 1.8, 1);
    v *= 1 - 0.15 * Gauss(x, y, 195, 197, 3, 5);
    return v;
}

double Mouth(double x, double y, double v) {
    const double dx = x - 180, t = std::abs(dx) / 23;
    if (t >= 1) return v * (1 - 0.12 * Gauss(std::abs(dx), y, 24, 223, 3, 2));
    const double line = 224 - 2.5 * t * t;
    const double upper = line - 5.5 * (1 - t * t) + 1.6 * std::exp(-dx * dx / 6.0);
    const double lower = line + 7.0 * (1 - std::pow(t, 1.6));
    if (y > upper && y < line) v *= 0.62;
    if (y >= line && y < lower) v *= 0.72 + 0.35 * Gauss(x, y, 175, line + 3.5, 7, 1.8);
    if (std::abs(y - line) < 0.9) v = 0.12;
    v *= 1 - 0.15 * Gauss(x, y, 180, lower + 4, 10, 2.5);
    return v;
}

double Person(double x, double y) {
    double v = Background(x, y);
    v = Mix(Grey(v), Grey(Hair(x, y) * 0.6), HairMask(x, y)).R;
    // Neck and the skin of the open collar, shaded under the jaw.
    const double neck =
        SmoothStep(28, 25, std::abs(x - 180) - 0.25 * std::max(0.0, y - 270)) * SmoothStep(200, 205, y);
    const double neckShade = Skin(x, y) * (0.55 + 0.35 * SmoothStep(232, 290, y));
    v = Mix(Grey(v), Grey(neckShade * (x > 190 ? 0.8 : 1.0)), neck).R;
    // Shoulders in a dark knitted top with a round neckline.
    const double body = Ellipse(x, y, 180, 395, 175, 105, 3) * (1 - Ellipse(x, y, 180, 298, 42, 30, 2));
    const double knit = 0.16 +
                        0.08 * Lambert(Clamp((x - 180) / 200, -0.9, 0.9), Clamp((y - 395) / 120, -0.9, 0.9)) +
                        0.03 * std::sin(x / 2.2) * (Fbm(x / 20, y / 20, 84, 2));
    v = Mix(Grey(v), Grey(knit), body).R;
    // The face, then the hair that falls in front of it.
    const double face = FaceMask(x, y);
    if (face > 0) {
        double s = Skin(x, y);
        s = Brow(x, y, 153, Brow(x, y, 207, s));
        s = Eye(x, y, 153, 154, Eye(x, y, 207, 154, s));
        s = Nose(x, y, s);
        s = Mouth(x, y, s);
        s *= 1 - 0.10 * Gauss(x, y, 180, 262, 30, 5);                           // under the chin
        s *= 1 - 0.25 * Gauss(x, y, 180, 126, 60, 6) * SmoothStep(100, 130, y); // the fringe's shadow
        v = Mix(Grey(v), Grey(s), face).R;
    }
    v = Mix(Grey(v), Grey(Hair(x, y) * 0.85), FrontHair(x, y)).R;
    return v;
}

} // namespace

Image MakePortrait() {
    Image image = Render(360, 360, 3, [](double x, double y) { return Grey(255 * Person(x, y)); });
    return image;
}

} // namespace olv::assetgen
