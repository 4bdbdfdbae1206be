// Floating-point pictures, hashed noise and small drawing helpers for the asset generator.
#include "tools/assetgen/Raster.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace olv::assetgen {

double Clamp(double v, double lo, double hi) {
    return std::min(hi, std::max(lo, v));
}

// Eases from 0 at edge0 to 1 at edge1 with 3t² − 2t³, so SmoothStep(0, 10, 5) gives t = 0.5 and
// 0.5. Passing edge0 above edge1 gives a falling step, since the negative denominator flips t.
double SmoothStep(double edge0, double edge1, double x) {
    const double t = Clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

Image::Image(int32_t width, int32_t height, Color fill)
    : Width_(width), Height_(height), Pixels_(static_cast<size_t>(width) * height, fill) {}

// Pixels are stored row after row, so (x, y) sits at y × Width + x. The bounds check is an assert
// and disappears in NDEBUG builds.
size_t Image::Index(int32_t x, int32_t y) const {
    assert(x >= 0 && x < Width_ && y >= 0 && y < Height_);
    return static_cast<size_t>(y) * Width_ + x;
}

void Image::Blend(int32_t x, int32_t y, Color c, double alpha) {
    // Out-of-range positions are dropped here, before At, whose assert would otherwise stop on
    // them.
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return;
    Color& p = At(x, y);
    p = Mix(p, c, Clamp(alpha, 0.0, 1.0));
}

// Supersamples each pixel at grid × grid evenly spaced points. With grid 3 the offsets are 1/6,
// 1/2 and 5/6 of a pixel, and the nine colours are averaged.
Image Render(int32_t width, int32_t height, int32_t grid, const Shader& shader) {
    Image image(width, height);
    const double step = 1.0 / grid;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            Color sum;
            for (int32_t j = 0; j < grid; ++j)
                for (int32_t i = 0; i < grid; ++i)
                    sum = sum + shader(x + (i + 0.5) * step, y + (j + 0.5) * step);
            image.At(x, y) = sum * (1.0 / (grid * grid));
        }
    }
    return image;
}

void Paint(Image& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t grid,
           const Coverage& coverage, const Shader& shader) {
    // Only pixels inside both the rectangle and the image are visited; x1 and y1 are exclusive.
    const double step = 1.0 / grid;
    for (int32_t y = std::max(0, y0); y < std::min(image.Height(), y1); ++y) {
        for (int32_t x = std::max(0, x0); x < std::min(image.Width(), x1); ++x) {
            Color sum;
            double weight = 0;
            for (int32_t j = 0; j < grid; ++j) {
                for (int32_t i = 0; i < grid; ++i) {
                    const double sx = x + (i + 0.5) * step, sy = y + (j + 0.5) * step;
                    const double w = coverage(sx, sy);
                    if (w <= 0) continue;
                    // The shader is only called where coverage is positive, so it never has to
                    // answer outside the shape.
                    sum = sum + shader(sx, sy) * w;
                    weight += w;
                }
            }
            // The colour is the coverage-weighted mean, and the opacity is the covered share. With
            // grid 4 and 8 of 16 samples covered at weight 1, the mean of those 8 colours is
            // blended at 0.5. Untouched pixels stay as they were.
            if (weight > 0) image.Blend(x, y, sum * (1.0 / weight), weight / (grid * grid));
        }
    }
}

double Hash(int32_t x, int32_t y, int32_t seed) {
    // Integer mixing in the manner of a finaliser of a 32-bit hash: well spread, exactly repeatable.
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 static_cast<uint32_t>(seed) * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Dividing the 32-bit value by 2³² keeps the result below 1.
    return h / 4294967296.0;
}

double ValueNoise(double x, double y, int32_t seed) {
    // Flooring, not truncation, picks the cell below for negative inputs: x = −0.3 gives ix = −1
    // and tx = 0.7.
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double Fbm(double x, double y, int32_t seed, int32_t octaves) {
    double sum = 0, amplitude = 0.5, total = 0;
    // Each octave takes its own seed, about twice the frequency, a shifted origin so lattice
    // points don't line up, and half the weight. Dividing by total keeps the sum in [0, 1); for 3
    // octaves total is 0.875.
    for (int32_t o = 0; o < octaves; ++o) {
        sum += amplitude * ValueNoise(x, y, seed + 101 * o);
        total += amplitude;
        x = x * 2.03 + 17.1;
        y = y * 2.03 - 9.7;
        amplitude *= 0.5;
    }
    return sum / total;
}

uint32_t Random::Next() {
    // A zero state would stay zero forever, which is why the constructor replaces a zero seed.
    State_ ^= State_ << 13;
    State_ ^= State_ >> 17;
    State_ ^= State_ << 5;
    return State_;
}

void GaussianBlur(Image& image, double sigma) {
    // Taps reach 3σ each way: σ = 2.5 gives radius 8 and 17 taps. Normalising to a sum of 1 leaves
    // flat areas unchanged.
    const auto radius = static_cast<int32_t>(std::ceil(3 * sigma));
    std::vector<double> kernel(2 * radius + 1);
    double total = 0;
    for (int32_t i = -radius; i <= radius; ++i)
        total += kernel[i + radius] = std::exp(-i * i / (2 * sigma * sigma));
    for (double& k : kernel) k /= total;
    const int32_t w = image.Width(), h = image.Height();
    // Two separable passes; edges repeat the border pixel.
    for (int32_t pass = 0; pass < 2; ++pass) {
        // Each pass reads a copy, so sums use pixels not yet blurred in this direction.
        Image source = image;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                Color sum;
                for (int32_t i = -radius; i <= radius; ++i) {
                    const int32_t sx = pass == 0 ? std::clamp(x + i, 0, w - 1) : x;
                    const int32_t sy = pass == 1 ? std::clamp(y + i, 0, h - 1) : y;
                    sum = sum + source.At(sx, sy) * kernel[i + radius];
                }
                image.At(x, y) = sum;
            }
        }
    }
}

Bitmap ToBitmap(const Image& image) {
    Bitmap out(image.Width(), image.Height());
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(Clamp(v, 0.0, 255.0))); };
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x) {
            const Color& c = image.At(x, y);
            uint8_t* p = out.PixelAt(x, y);
            // Bitmap pixels are written in blue, green, red order.
            p[0] = byte(c.B);
            p[1] = byte(c.G);
            p[2] = byte(c.R);
        }
    }
    return out;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // The projection onto a–b is clamped, so points beyond either end measure to that endpoint. A
    // zero-length segment measures to a.
    const double t = len2 > 0 ? Clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

} // namespace olv::assetgen
