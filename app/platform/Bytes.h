// Little-endian fields of the stored file formats, and the largest picture a decoder accepts.
#pragma once

#include <cstdint>

namespace olv {

// Larger pictures than this are taken for damaged headers rather than allocated.
constexpr int64_t kMaxPictureSide = 8192;

inline uint32_t ReadLittle32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline uint16_t ReadLittle16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace olv
