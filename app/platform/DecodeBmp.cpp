// Decoding an uncompressed 24-bit BMP file (rows bottom-up or top-down) into a top-down bitmap.
#include <cstring>

#include "app/platform/Assets.h"

namespace olv {
namespace {

constexpr int64_t kMaxSide = 8192;

uint32_t Read32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool Fail(std::string& error, const char* reason) {
    error = std::string("damaged BMP file: ") + reason;
    return false;
}

} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap& out, std::string& error) {
    // 1. The 14-byte file header and the start of the info header (at least the 40-byte version).
    if (data == nullptr || size < 54) return Fail(error, "shorter than its headers");
    if (data[0] != 'B' || data[1] != 'M') return Fail(error, "no BM signature");
    const uint32_t pixelOffset = Read32(data + 10);
    const uint32_t infoSize = Read32(data + 14);
    if (infoSize < 40 || infoSize > size - 14) return Fail(error, "unknown info header");
    const auto width = static_cast<int32_t>(Read32(data + 18));
    const auto rawHeight = static_cast<int32_t>(Read32(data + 22));
    if (Read16(data + 26) != 1) return Fail(error, "plane count is not 1");
    if (Read16(data + 28) != 24) return Fail(error, "not 24 bits per pixel");
    if (Read32(data + 30) != 0) return Fail(error, "compressed");

    // 2. Size and row order: a negative height means the rows are stored from the top.
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -int64_t{rawHeight} : int64_t{rawHeight};
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Fail(error, "bad picture size");
    const uint64_t stride = (3 * static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
    if (pixelOffset < 14 + infoSize || pixelOffset > size || stride * height > size - pixelOffset)
        return Fail(error, "pixel rows run past the end of the file");

    // 3. The rows, each stored blue, green, red as the bitmap keeps them.
    out = Bitmap(width, static_cast<int32_t>(height));
    for (int32_t row = 0; row < out.Height; ++row) {
        const int64_t stored = topDown ? row : height - 1 - row;
        std::memcpy(out.ScanLine(row), data + pixelOffset + stored * stride, 3 * static_cast<size_t>(width));
    }
    return true;
}

} // namespace olv
