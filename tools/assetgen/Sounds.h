// The fifteen sounds, synthesised: board puts and flips, menu tick, fade, chime and the two tunes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace olv::assetgen {

struct Sound {
    std::string Name;
    int32_t SampleRate = 0;
    std::vector<uint8_t> Samples; // unsigned 8-bit, silence at 128
};

std::vector<Sound> MakeSounds();

} // namespace olv::assetgen
