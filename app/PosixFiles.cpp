// Reading and replacing whole files with POSIX calls, for the settings file.
#include "app/PosixFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olv {
namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Retries reads and writes that a signal interrupted or that moved only part of the bytes.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, std::vector<uint8_t>& bytes) {
    uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// After the rename the directory entry itself must reach the disk; a failure here loses nothing that a
// crash would not, so it is not reported.
void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileRead ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        error = Reason(errno);
        return FileRead::Failed;
    }
    // A FIFO or a device under this name would block or never end.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? Reason(EISDIR) : "not a regular file";
        ::close(fd);
        return FileRead::Failed;
    }
    const bool read = ReadAll(fd, bytes);
    const int readError = errno;
    ::close(fd);
    if (!read) {
        bytes.clear();
        error = Reason(readError);
        return FileRead::Failed;
    }
    return FileRead::Read;
}

std::string ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // 1. A new file beside the target, so that the rename stays within one file system. The process id
    //    keeps two running copies of the game apart; a leftover of a killed run is simply replaced.
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Reason(errno);

    // 2. All bytes, flushed to the disk before the old file is replaced.
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        error = errno;
        ::unlink(temporary.c_str());
        return Reason(error);
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return Reason(error);
    }

    // 3. The rename replaces the old file in one step: a reader sees the old bytes or the new ones.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return Reason(error);
    }
    SyncDirectory(DirectoryOf(path));
    return "";
}

} // namespace olv
