// A minimal PNG writer: 24-bit truecolour, uncompressed deflate blocks, enough for desktop icons.
#pragma once

#include <cstdint>
#include <vector>

#include "app/platform/Bitmap.h"

namespace olv {

std::vector<uint8_t> EncodePng(const Bitmap& picture);

} // namespace olv
