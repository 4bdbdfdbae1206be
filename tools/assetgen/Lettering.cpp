// Large title lettering: a geometric stroke alphabet drawn as anti-aliased, outlined, shaded text.
#include "tools/assetgen/Lettering.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace olv::assetgen {
namespace {

// A stroke's centre line: a segment, or an arc of a circle between two angles (radians, y down).
struct Stroke {
    bool IsArc;
    double A, B, C, D, E; // segment: x0 y0 x1 y1; arc: cx cy radius from-angle to-angle
};

Stroke Seg(double x0, double y0, double x1, double y1) {
    return {false, x0, y0, x1, y1, 0};
}
Stroke Arc(double cx, double cy, double r, double fromDeg, double toDeg) {
    return {true, cx, cy, r, fromDeg * kPi / 180, toDeg * kPi / 180};
}

struct Letter {
    char Code;
    double Width; // in cap heights
    std::vector<Stroke> Strokes;
};

// Centre lines in a box one unit high (y down); strokes are later drawn with their width around them.
const std::vector<Letter>& Alphabet() {
    static const std::vector<Letter> letters = {
        {'O',
         0.70,
         {Arc(0.35, 0.35, 0.35, 180, 360), Arc(0.35, 0.65, 0.35, 0, 180), Seg(0, 0.35, 0, 0.65),
          Seg(0.70, 0.35, 0.70, 0.65)}},
        {'L', 0.52, {Seg(0, 0, 0, 1), Seg(0, 1, 0.52, 1)}},
        {'V', 0.72, {Seg(0, 0, 0.36, 1), Seg(0.36, 1, 0.72, 0)}},
        {'E', 0.54, {Seg(0, 0, 0, 1), Seg(0, 0, 0.54, 0), Seg(0, 0.5, 0.44, 0.5), Seg(0, 1, 0.54, 1)}},
        {'N', 0.66, {Seg(0, 1, 0, 0), Seg(0, 0, 0.66, 1), Seg(0.66, 1, 0.66, 0)}},
        {'D',
         0.66,
         {Seg(0, 0, 0, 1), Seg(0, 0, 0.26, 0), Seg(0, 1, 0.26, 1), Arc(0.26, 0.40, 0.40, 270, 360),
          Seg(0.66, 0.40, 0.66, 0.60), Arc(0.26, 0.60, 0.40, 0, 90)}},
        {'R',
         0.62,
         {Seg(0, 1, 0, 0), Seg(0, 0, 0.34, 0), Arc(0.34, 0.25, 0.25, 270, 450), Seg(0.34, 0.5, 0, 0.5),
          Seg(0.30, 0.5, 0.62, 1)}},
        {'A', 0.74, {Seg(0, 1, 0.37, 0), Seg(0.37, 0, 0.74, 1), Seg(0.15, 0.64, 0.59, 0.64)}},
        {'S', 0.58, {Arc(0.29, 0.25, 0.25, 90, 340), Arc(0.29, 0.75, 0.25, -90, 160)}},
        {'I', 0.0, {Seg(0, 0, 0, 1)}},
    };
    return letters;
}

const Letter* Find(char c) {
    for (const Letter& l : Alphabet())
        if (l.Code == c) return &l;
    return nullptr;
}

double StrokeDistance(const Stroke& s, double x, double y) {
    if (!s.IsArc) return SegmentDistance(x, y, s.A, s.B, s.C, s.D);
    const double dx = x - s.A, dy = y - s.B;
    double a = std::atan2(dy, dx);
    while (a < s.D) a += 2 * kPi;
    if (a <= s.E) return std::abs(std::hypot(dx, dy) - s.C);
    const double ex0 = s.A + s.C * std::cos(s.D), ey0 = s.B + s.C * std::sin(s.D);
    const double ex1 = s.A + s.C * std::cos(s.E), ey1 = s.B + s.C * std::sin(s.E);
    return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1));
}

std::vector<Stroke> Layout(const std::string& text, double centreX, double top, const LetteringStyle& st) {
    const double h = st.Height - st.Stroke, y = top + st.Stroke / 2;
    double width = 0;
    for (char c : text) {
        const Letter* l = Find(c);
        width += (l ? l->Width * h : h * 0.4) + st.Stroke + st.Spacing;
    }
    width -= st.Spacing;
    double x = centreX - width / 2 + st.Stroke / 2;
    std::vector<Stroke> out;
    for (char c : text) {
        const Letter* l = Find(c);
        if (!l) {
            x += h * 0.4 + st.Stroke + st.Spacing;
            continue;
        }
        // The box is one unit high for the centre lines: scale them to the height between stroke centres.
        for (Stroke s : l->Strokes) {
            if (s.IsArc) {
                s.A = x + s.A * h;
                s.B = y + s.B * h;
                s.C *= h;
            } else {
                s.A = x + s.A * h, s.B = y + s.B * h, s.C = x + s.C * h, s.D = y + s.D * h;
            }
            out.push_back(s);
        }
        x += l->Width * h + st.Stroke + st.Spacing;
    }
    return out;
}

double Distance(const std::vector<Stroke>& strokes, double x, double y) {
    double d = 1e9;
    for (const Stroke& s : strokes) d = std::min(d, StrokeDistance(s, x, y));
    return d;
}

} // namespace

void DrawLettering(Image& image, const std::string& text, double centreX, double top,
                   const LetteringStyle& st) {
    const std::vector<Stroke> strokes = Layout(text, centreX, top, st);
    const double half = st.Stroke / 2, reach = half + st.Outline;
    const auto y0 = static_cast<int32_t>(top - st.Outline - 2),
               y1 = static_cast<int32_t>(top + st.Height + st.Outline + 8);

    // 1. The shadow: the letters' outer shape, shifted down and right, blurred, darkening what lies below.
    if (st.ShadowAlpha > 0) {
        Image mask(image.Width(), image.Height());
        for (int32_t y = std::max(0, y0); y < std::min(image.Height(), y1); ++y)
            for (int32_t x = 0; x < image.Width(); ++x)
                mask.At(x, y) = Grey(Distance(strokes, x + 0.5 - 3, y + 0.5 - 4) < reach ? 1.0 : 0.0);
        GaussianBlur(mask, 2.5);
        for (int32_t y = 0; y < image.Height(); ++y)
            for (int32_t x = 0; x < image.Width(); ++x)
                if (mask.At(x, y).R > 0.001)
                    image.At(x, y) = image.At(x, y) * (1 - st.ShadowAlpha * mask.At(x, y).R);
    }

    // 2. The outline, then the fill with its gradient and a bright bevel along the upper edges.
    const Coverage outline = [&](double x, double y) { return Distance(strokes, x, y) < reach ? 1.0 : 0.0; };
    Paint(image, 0, y0, image.Width(), y1, 4, outline, [&](double, double) { return st.OutlineColor; });
    const Coverage fill = [&](double x, double y) { return Distance(strokes, x, y) < half ? 1.0 : 0.0; };
    const Shader shade = [&](double x, double y) {
        const double t = Clamp((y - top) / st.Height, 0.0, 1.0);
        Color c = Mix(st.Top, st.Bottom, t);
        // Light catches the upper side of each stroke: sample the distance a little above.
        const double above = Distance(strokes, x, y - 0.35 * half);
        if (above > half) c = Mix(c, Color{255, 255, 245}, 0.55);
        if (t > 0.42 && t < 0.50) c = c * 1.06;
        return c;
    };
    Paint(image, 0, y0, image.Width(), y1, 4, fill, shade);
}

} // namespace olv::assetgen
