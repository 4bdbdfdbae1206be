// Finding the assets compiled into the program by type and name, and decoding them in one step.
#include "app/platform/Assets.h"

#include <cstring>

#include "assets/EmbeddedAssets.h"

namespace olv {
namespace {

const char* TypeName(AssetType type) {
    switch (type) {
    case AssetType::Jpeg:
        return "JPEG";
    case AssetType::Bitmap:
        return "BITMAP";
    case AssetType::Wave:
        return "WAVE";
    case AssetType::Icon:
        return "ICON";
    }
    return "?";
}

bool Lookup(AssetType type, const std::string& name, int32_t variant, AssetData& out) {
    for (size_t i = 0; i < kEmbeddedAssetCount; ++i) {
        const EmbeddedAsset& a = kEmbeddedAssets[i];
        if (a.Variant == variant && name == a.Name && std::strcmp(a.Type, TypeName(type)) == 0) {
            out = {a.Data, a.Size};
            return true;
        }
    }
    return false;
}

bool Missing(AssetType type, const std::string& name, std::string& error) {
    error = std::string("the program holds no ") + TypeName(type) + " asset named \"" + name + "\"";
    return false;
}

bool Damaged(AssetType type, const std::string& name, const std::string& reason, std::string& error) {
    error = std::string(TypeName(type)) + " asset \"" + name + "\": " + reason;
    return false;
}

} // namespace

bool FindAsset(AssetType type, const std::string& name, AssetData& out) {
    // An icon asked for by name alone is its 32-pixel size, the usual one for a desktop.
    return Lookup(type, name, type == AssetType::Icon ? 32 : 0, out);
}

bool FindIconAsset(const std::string& name, int32_t size, AssetData& out) {
    return Lookup(AssetType::Icon, name, size, out);
}

namespace {

// Finds the named asset of a type and decodes it; either failure is an error that names the asset.
template <typename Decoded>
bool Load(AssetType type, const std::string& name,
          bool (*decode)(const uint8_t*, size_t, Decoded&, std::string&), Decoded& out, std::string& error) {
    AssetData data;
    if (!FindAsset(type, name, data)) return Missing(type, name, error);
    std::string reason;
    if (!decode(data.Data, data.Size, out, reason)) return Damaged(type, name, reason, error);
    return true;
}

} // namespace

bool LoadJpegAsset(const std::string& name, Bitmap& out, std::string& error) {
    return Load(AssetType::Jpeg, name, DecodeJpeg, out, error);
}

bool LoadBitmapAsset(const std::string& name, Bitmap& out, std::string& error) {
    return Load(AssetType::Bitmap, name, DecodeBmp, out, error);
}

bool LoadWaveAsset(const std::string& name, Wave& out, std::string& error) {
    return Load(AssetType::Wave, name, DecodeWav, out, error);
}

bool LoadIconAsset(int32_t size, Bitmap& out, std::string& error) {
    const std::string name = "MAINICON";
    AssetData data;
    if (!FindIconAsset(name, size, data)) {
        error = "the program holds no " + std::to_string(size) + "-pixel icon";
        return false;
    }
    std::string reason;
    if (!DecodeBmp(data.Data, data.Size, out, reason)) return Damaged(AssetType::Icon, name, reason, error);
    return true;
}

} // namespace olv
