// Floating-point pictures, hashed noise and small drawing helpers for the asset generator.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/platform/Bitmap.h"

namespace olv::assetgen {

constexpr double kPi = 3.14159265358979323846;

// A colour with channels on the 0..255 scale, kept in floating point until the picture is stored.
struct Color {
    double R = 0, G = 0, B = 0;
};

inline Color Grey(double v) {
    return {v, v, v};
}
inline Color operator+(Color a, Color b) {
    return {a.R + b.R, a.G + b.G, a.B + b.B};
}
inline Color operator*(Color a, double k) {
    return {a.R * k, a.G * k, a.B * k};
}
inline Color Mix(Color a, Color b, double t) {
    return a * (1.0 - t) + b * t;
}

double Clamp(double v, double lo, double hi);
double SmoothStep(double edge0, double edge1, double x);

class Image {
public:
    Image(int32_t width, int32_t height, Color fill = {});
    int32_t Width() const { return Width_; }
    int32_t Height() const { return Height_; }
    Color& At(int32_t x, int32_t y) { return Pixels_[Index(x, y)]; }
    const Color& At(int32_t x, int32_t y) const { return Pixels_[Index(x, y)]; }
    // Blends colour over the pixel with the given opacity; positions outside the picture are ignored.
    void Blend(int32_t x, int32_t y, Color c, double alpha);

private:
    size_t Index(int32_t x, int32_t y) const;
    int32_t Width_;
    int32_t Height_;
    std::vector<Color> Pixels_;
};

// A colour for every continuous point (pixel (x, y) spans x..x+1, y..y+1).
using Shader = std::function<Color(double x, double y)>;
// Each pixel is the mean of grid x grid samples of the shader over its area.
Image Render(int32_t width, int32_t height, int32_t grid, const Shader& shader);
// Paints shader over the rectangle, each pixel weighted by the mean of coverage over its samples.
using Coverage = std::function<double(double x, double y)>;
void Paint(Image& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t grid,
           const Coverage& coverage, const Shader& shader);

// Repeatable pseudo-random numbers: the same arguments always give the same value in [0, 1).
double Hash(int32_t x, int32_t y, int32_t seed);
// Smooth noise in [0, 1) with features about one unit apart, and its sum over octaves.
double ValueNoise(double x, double y, int32_t seed);
double Fbm(double x, double y, int32_t seed, int32_t octaves);

// A small seeded generator (xorshift) for sequences, e.g. sound noise.
class Random {
public:
    explicit Random(uint32_t seed) : State_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    double Uniform() { return Next() / 4294967296.0; } // [0, 1)
    double Signed() { return 2.0 * Uniform() - 1.0; }  // [-1, 1)

private:
    uint32_t State_;
};

void GaussianBlur(Image& image, double sigma);
// Rounds to 8 bits per channel; no channel leaves 0..255.
Bitmap ToBitmap(const Image& image);

// Distance from p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by);

} // namespace olv::assetgen
