// Decoding an uncompressed 24-bit BMP file (rows bottom-up or top-down) into a top-down bitmap.
#include <cstring>

#include "app/platform/Assets.h"
#include "app/platform/Bytes.h"

namespace olv {
namespace {

bool FailBmp(std::string& error, const char* reason) {
    error = std::string("damaged BMP file: ") + reason;
    return false;
}

} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap& out, std::string& error) {
    // 1. The 14-byte file header and the start of the info header (at least the 40-byte version).
    if (data == nullptr || size < 54) return FailBmp(error, "shorter than its headers");
    if (data[0] != 'B' || data[1] != 'M') return FailBmp(error, "no BM signature");
    const uint32_t pixelOffset = ReadLittle32(data + 10);
    const uint32_t infoSize = ReadLittle32(data + 14);
    if (infoSize < 40 || infoSize > size - 14) return FailBmp(error, "unknown info header");
    const auto width = static_cast<int32_t>(ReadLittle32(data + 18));
    const auto rawHeight = static_cast<int32_t>(ReadLittle32(data + 22));
    if (ReadLittle16(data + 26) != 1) return FailBmp(error, "plane count is not 1");
    if (ReadLittle16(data + 28) != 24) return FailBmp(error, "not 24 bits per pixel");
    if (ReadLittle32(data + 30) != 0) return FailBmp(error, "compressed");

    // 2. Size and row order: a negative height means the rows are stored from the top.
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -int64_t{rawHeight} : int64_t{rawHeight};
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return FailBmp(error, "bad picture size");
    const uint64_t stride = (3 * static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
    if (pixelOffset < 14 + infoSize || pixelOffset > size || stride * height > size - pixelOffset)
        return FailBmp(error, "pixel rows run past the end of the file");

    // 3. The rows, each stored blue, green, red as the bitmap keeps them.
    out = Bitmap(width, static_cast<int32_t>(height));
    for (int32_t row = 0; row < out.Height; ++row) {
        const int64_t stored = topDown ? row : height - 1 - row;
        std::memcpy(out.ScanLine(row), data + pixelOffset + stored * stride, 3 * static_cast<size_t>(width));
    }
    return true;
}

} // namespace olv
