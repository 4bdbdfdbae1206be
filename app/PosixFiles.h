// Reading and replacing whole files with POSIX calls, for the settings file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/platform/Platform.h"

namespace olv {

// Reads the whole regular file at path. Missing when it does not exist; Failed with the reason in error
// when it exists but cannot be read (no permission, a directory, a device).
FileRead ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Replaces the file at path with bytes: a temporary file beside it is written, flushed to disk and then
// renamed over it, so the old file stays whole whatever fails. Returns "" or the reason it failed.
std::string ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace olv
