// Makes every file of the asset catalogue in memory, ready to be written to assets/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace olv::assetgen {

struct GeneratedFile {
    std::string FileName; // e.g. "TITLE.jpg", "STONE.bmp", "WIN.wav"
    std::vector<uint8_t> Bytes;
};

// The same bytes on every run: nothing depends on time, and all noise comes from fixed seeds.
std::vector<GeneratedFile> GenerateAll();

} // namespace olv::assetgen
