// The settings file's bytes from seven values and back, for tests that read or write olvend.dat.
#include "tests/support/SettingsBytes.h"

namespace olv {

std::vector<uint8_t> SettingsFile(const SettingsValues& values) {
    std::vector<uint8_t> bytes;
    for (int32_t v : values) {
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
    }
    return bytes;
}

SettingsValues SettingsIn(const std::vector<uint8_t>& bytes) {
    SettingsValues values;
    values.fill(-1);
    if (bytes.size() < 28) return values;
    for (size_t i = 0; i < values.size(); ++i) {
        uint32_t value = 0;
        for (size_t b = 0; b < 4; ++b) value |= static_cast<uint32_t>(bytes[4 * i + b]) << (8 * b);
        values[i] = static_cast<int32_t>(value);
    }
    return values;
}

} // namespace olv
