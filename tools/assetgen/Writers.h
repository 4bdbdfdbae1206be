// The stored file formats the generator writes: 24-bit BMP, 8-bit PCM WAV and baseline JPEG.
#pragma once

#include <cstdint>
#include <vector>

#include "app/platform/Bitmap.h"

namespace olv::assetgen {

// Uncompressed 24 bits per pixel, rows bottom-up, each padded to four bytes.
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap);
// RIFF WAVE, PCM, mono, 8-bit unsigned samples.
std::vector<uint8_t> EncodeWav(const std::vector<uint8_t>& samples, int32_t sampleRate);
// Baseline JPEG, three components, no chroma subsampling, optimised Huffman tables.
std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int32_t quality);

} // namespace olv::assetgen
