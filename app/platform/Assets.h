// The pictures, sprite sheets, sounds and icon stored inside the program, found by type and name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/platform/Bitmap.h"

namespace olv {

enum class AssetType { Jpeg, Bitmap, Wave, Icon };

struct AssetData {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

// A decoded sound: unsigned 8-bit mono samples.
struct Wave {
    int32_t SampleRate = 0;
    std::vector<uint8_t> Samples;
};

// The stored file of that type and name; false when the catalogue has no such entry. An icon found
// by name alone is its 32 x 32 size.
bool FindAsset(AssetType type, const std::string& name, AssetData& out);
// The stored icon of that name at size x size pixels (16, 32 or 48).
bool FindIconAsset(const std::string& name, int32_t size, AssetData& out);

// Decoders for the stored formats. Each returns false with a reason in error for damaged input.
bool DecodeJpeg(const uint8_t* data, size_t size, Bitmap& out, std::string& error);
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap& out, std::string& error);
bool DecodeWav(const uint8_t* data, size_t size, Wave& out, std::string& error);

// Catalogue look-up and decoding in one step; an unknown name is an error, never a crash.
bool LoadJpegAsset(const std::string& name, Bitmap& out, std::string& error);
bool LoadBitmapAsset(const std::string& name, Bitmap& out, std::string& error);
bool LoadWaveAsset(const std::string& name, Wave& out, std::string& error);
// The program's icon "MAINICON" at 16, 32 or 48 pixels.
bool LoadIconAsset(int32_t size, Bitmap& out, std::string& error);

} // namespace olv
