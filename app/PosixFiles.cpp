// Reading the start of a file and replacing a whole file with POSIX calls, for the settings file.
#include "app/PosixFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/platform/Translation.h"

namespace olv {
namespace {

// The kernel's own limit on the links followed while resolving one name.
constexpr int kMaxLinks = 40;
// Letters and digits after the temporary file's prefix, as mkstemp uses.
constexpr size_t kSuffixLength = 6;
constexpr int kNameAttempts = 100;
// TRANSLATORS: why a file cannot be read or written: its name is that of a device or a pipe.
constexpr const char* kNotRegular = N_("not a regular file");

std::string Reason(int error) {
    return std::strerror(error);
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Retries writes that a signal interrupted or that moved only part of the bytes.
bool WriteAll(int fd, const uint8_t* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        offset += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& directory, const std::string& name) {
    return directory == "/" ? "/" + name : directory + "/" + name;
}

// Follows path through any chain of symbolic links to the name the save must replace: a relative link
// counts from the folder that holds it, and a dangling link names the file to create.
bool ResolveLinks(std::string path, std::string& target, int& error) {
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = path;
            return true;
        }
        char content[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), content, sizeof content);
        if (n < 0 || static_cast<size_t>(n) == sizeof content) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string next(content, static_cast<size_t>(n));
        path = next[0] == '/' ? next : Join(DirectoryOf(path), next);
    }
    error = ELOOP;
    return false;
}

// After the rename the directory entry itself must reach the disk; a failure here loses nothing that a
// crash would not, so it is not reported.
void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The name pattern of the temporary files beside "name": "." + name + "." + six letters or digits.
bool IsTemporaryFileOf(const std::string& name, const std::string& candidate) {
    const std::string prefix = "." + name + ".";
    if (candidate.size() != prefix.size() + kSuffixLength ||
        candidate.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (size_t i = prefix.size(); i < candidate.size(); ++i) {
        const char c = candidate[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A save holds a lock on its temporary file until it ends, so one that still has its lock belongs to a
// save running now (another copy of the game) and stays. Only regular files of this user are touched.
void RemoveStaleTemporaries(const std::string& directory, const std::string& name) {
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) return;
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsTemporaryFileOf(name, entry->d_name)) continue;
        const std::string path = Join(directory, entry->d_name);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        struct stat named {};
        // Still the file under that name once locked: the name is not removed from under another file.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_ino == info.st_ino && named.st_dev == info.st_dev) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(folder);
}

// A new, locked file "." + name + ".XXXXXX" in directory, created with mode (the umask applies).
int CreateTemporary(const std::string& directory, const std::string& name, mode_t mode,
                    std::string& temporary) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(::getpid()) << 32) ^
                    static_cast<uint64_t>(now.tv_sec);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string suffix(kSuffixLength, 'A');
        for (char& c : suffix) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL; // Knuth's MMIX generator
            c = kAlphabet[(seed >> 33) % (sizeof kAlphabet - 1)];
        }
        temporary = Join(directory, "." + name + "." + suffix);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return -1;
        if (fd < 0) continue;
        // Between its creation and its lock another copy clearing stale files may take the new file
        // for one: it locks it first (the lock fails here) or has already removed it (no link left).
        // Either way the file is no longer ours, and the next name is tried.
        struct stat info {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The new bytes over the old ones from the start, the rest cut off, all flushed: used only when no file
// can be created beside the old one, and not atomic, but it keeps the save.
std::string RewriteInPlace(int fd, const std::vector<uint8_t>& bytes) {
    if (!WriteAll(fd, bytes.data(), bytes.size(), 0) ||
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        return Reason(errno);
    }
    return "";
}

// Writes bytes to the new temporary file and flushes them to disk; the file is removed when that fails.
std::string FillTemporary(int fd, const std::string& temporary, const std::vector<uint8_t>& bytes,
                          const struct stat* old) {
    // The replacement keeps the old file's permissions and, where the user may set them, its owners.
    if (old != nullptr) {
        ::fchmod(fd, old->st_mode & 07777);
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
        }
    }
    if (!WriteAll(fd, bytes.data(), bytes.size(), 0) || ::fsync(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Reason(error);
    }
    return "";
}

bool MayNotCreate(int error) {
    return error == EACCES || error == EPERM;
}

} // namespace

FileRead ReadFileStart(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                       std::string& error) {
    bytes.clear();
    const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (raw < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        error = Reason(errno);
        return FileRead::Failed;
    }
    Descriptor fd(raw);
    // A FIFO or a device under this name would block or never end.
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? Reason(EISDIR) : _(kNotRegular);
        return FileRead::Failed;
    }
    bytes.resize(limit);
    size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            error = Reason(errno);
            return FileRead::Failed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return FileRead::Read;
}

std::string ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // 1. The file to replace: through any symbolic links, so that the links stay.
    std::string target;
    int error = 0;
    if (!ResolveLinks(path, target, error)) return Reason(error);
    const std::string directory = DirectoryOf(target);
    const std::string name = NameOf(target);

    // 2. An existing file must be a regular one that this user may write: a file frozen read-only on
    //    purpose stays as it is. Its descriptor serves the rewrite in place.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Reason(errno);
    if (exists && S_ISDIR(old.st_mode)) return Reason(EISDIR);
    if (exists && !S_ISREG(old.st_mode)) return _(kNotRegular);
    const int rawOld = exists ? ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (exists && rawOld < 0) return Reason(errno);
    Descriptor oldFd(rawOld);

    // 3. The new bytes in a new file beside the old one (the rename must stay within one file system),
    //    after removing what a save killed midway left there.
    RemoveStaleTemporaries(directory, name);
    std::string temporary;
    // Held open, and so locked, until the rename is done; its data is on disk by then, so closing it
    // afterwards cannot fail in a way that matters.
    Descriptor fd(CreateTemporary(directory, name, 0666, temporary));
    if (fd.Get() < 0) {
        // A read-only folder with a writable file in it.
        if (exists && MayNotCreate(errno)) return RewriteInPlace(oldFd.Get(), bytes);
        return Reason(errno);
    }
    const std::string failure = FillTemporary(fd.Get(), temporary, bytes, exists ? &old : nullptr);
    if (!failure.empty()) return failure;

    // 4. The rename replaces the old file in one step: a reader sees the old bytes or the new ones. A
    //    folder with the sticky bit lets the user create files but not replace someone else's.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        if (exists && MayNotCreate(error)) return RewriteInPlace(oldFd.Get(), bytes);
        return Reason(error);
    }
    SyncDirectory(directory);
    return "";
}

int LockFileOf(const std::string& path, int32_t waitMs, std::string& error, bool* heldElsewhere) {
    if (heldElsewhere != nullptr) *heldElsewhere = false;
    // Beside the file that saves replace: folders whose files are links to one file share its lock.
    std::string target;
    int linkError = 0;
    if (!ResolveLinks(path, target, linkError)) {
        error = Reason(linkError);
        return -1;
    }
    const std::string lockPath = Join(DirectoryOf(target), "." + NameOf(target) + ".lock");
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = Reason(errno);
        return -1;
    }
    // Another copy holds it only while it reads and writes a few bytes; a copy stopped in the middle
    // must not hang this one for ever, so the wait is bounded.
    constexpr int32_t kStepMs = 2;
    for (int32_t waited = 0;; waited += kStepMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        const int reason = errno;
        if (reason == EINTR) continue;
        if (reason != EWOULDBLOCK || waited >= waitMs) {
            ::close(fd);
            // TRANSLATORS: why a file's lock cannot be taken.
            error = reason == EWOULDBLOCK ? _("another copy of the game holds its lock") : Reason(reason);
            if (heldElsewhere != nullptr) *heldElsewhere = reason == EWOULDBLOCK;
            return -1;
        }
        const timespec step{0, kStepMs * 1000000L};
        ::nanosleep(&step, nullptr);
    }
}

} // namespace olv
