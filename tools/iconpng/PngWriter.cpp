// PNG encoding with stored deflate blocks: no compression library needed for a few small icons.
#include "tools/iconpng/PngWriter.h"

#include <algorithm>
#include <array>
#include <string>

namespace olv {

namespace {

// A reflected CRC-32 as PNG uses it; the default 0 starts a fresh check, and passing an earlier
// result continues it, because the inversion at entry undoes the one at exit.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    // The 256-entry table is built once, on the first call, when the function's static is
    // initialised.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The CRC covers the four type bytes and the data but not the length, which is why start is taken
// after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32 check.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
    // The zlib header means deflate with a 32K window; 0x7801 is 30721, which is 31 × 991, as the
    // header check requires.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // A do-while loop, so an empty input still gets one final stored block of length 0; 70000
    // bytes become blocks of 65535 and 4465.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        // A byte of 1 sets the final-block bit with block type 00 (stored); 0 is a stored block
        // that is not the last.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // NLEN is the ones' complement of LEN, and both are little-endian.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // The Adler-32 checksum is taken over the uncompressed bytes, not the block framing, and is
    // stored big-endian as b then a.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(z, (b << 16) | a);
    return z;
}

} // namespace

std::vector<uint8_t> EncodePng(const Bitmap& picture) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(picture.Width));
    PutBigEndian(header, static_cast<uint32_t>(picture.Height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, truecolour, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);

    std::vector<uint8_t> raw;
    // Rows go top to bottom, each prefixed with filter type 0; each pixel's three bytes are
    // reversed, turning the bitmap's blue, green, red order into PNG's red, green, blue.
    for (int32_t y = 0; y < picture.Height; ++y) {
        raw.push_back(0); // no filter
        const uint8_t* row = picture.ScanLine(y);
        for (int32_t x = 0; x < picture.Width; ++x)
            raw.insert(raw.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    PutChunk(png, "IDAT", ZlibStored(raw));
    // IEND carries no data, so its CRC covers only the type.
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace olv
