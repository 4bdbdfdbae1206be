// The asset files compiled into the program: the type, name and bytes of each.
#pragma once

#include <cstddef>
#include <cstdint>

namespace olv {

struct EmbeddedAsset {
    const char* Type; // "JPEG", "BITMAP", "WAVE" or "ICON"
    const char* Name; // e.g. "TITLE", "STONE", "WIN", "MAINICON"
    int32_t Variant;  // the icon's size in pixels; 0 for every other asset
    const uint8_t* Data;
    size_t Size;
};

extern const EmbeddedAsset kEmbeddedAssets[];
extern const size_t kEmbeddedAssetCount;

} // namespace olv
