// The pictures of the page: the desktop's own decoding of each JPEG, packed losslessly to be embedded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/platform/Bitmap.h"

namespace olv {

// A packed picture: "OLVP", the width and height (16 bits each, little-endian), then per colour channel
// the 256 Huffman code lengths of its prediction residuals, then one bit stream of the residuals of every
// pixel in order, blue, green, red.
std::vector<uint8_t> PackPicture(const Bitmap& picture);
// The picture exactly as it was packed; false with a reason for damaged data.
bool UnpackPicture(const uint8_t* data, size_t size, Bitmap& out, std::string& error);

} // namespace olv
