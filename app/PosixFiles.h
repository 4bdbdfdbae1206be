// Reading the start of a file and replacing a whole file with POSIX calls, for the settings file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/platform/Platform.h"

namespace olv {

// Reads at most limit bytes from the start of the regular file at path (fewer when it is shorter).
// Missing when it does not exist (a dangling link included); Failed with the reason in error when it
// exists but cannot be read (no permission, a directory, a device).
FileRead ReadFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                       std::string& error);

// Replaces the file at path with bytes, so that the old file stays whole whatever fails. Returns "" or the
// reason it failed.
// - A symbolic link (a chain of them, a dangling one) stays: the file it leads to is replaced.
// - A temporary file beside that file, "." + its name + "." + six letters or digits, is written, flushed
//   to disk and renamed over it; files of that pattern left by a save killed midway are removed first.
// - A file the user may not write (frozen read-only on purpose) is not replaced: "Permission denied".
// - When its folder is read-only but the file is writable, the file is rewritten in place.
// A write beyond the file-size limit fails with "File too large" only if SIGXFSZ is ignored; by default
// that signal kills the process.
std::string ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The lock that copies of the game share for the file at path: an exclusive flock on "." + its name +
// ".lock" beside it (beside the file it leads to, for a symbolic link, as ReplaceFile replaces that), created
// if needed and never removed (removing it could let two copies hold locks on two different files). Waits up
// to waitMs for a copy that holds it. Returns the open descriptor, which holds the lock until it is closed,
// or -1 with the reason in error. The kernel frees the lock of a process that ends in any way, a kill
// included. heldElsewhere, when given, tells whether the lock was refused because another copy holds it.
int LockFileOf(const std::string& path, int32_t waitMs, std::string& error, bool* heldElsewhere = nullptr);

} // namespace olv
