// The command-line tools' reading of a whole number argument.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

namespace olv {

// True when `text` is all one integer within low..high, which then goes to `value`.
inline bool ParseInt(std::string_view text, int32_t low, int32_t high, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

} // namespace olv
