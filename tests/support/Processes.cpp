// Test helpers about processes: a part of a test run in a child process, optionally as an ordinary user;
// the bytes this process has read.
#include "tests/support/Processes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace olv {
namespace {

// The user "nobody" on Debian: no file of the test belongs to it but those it makes itself.
constexpr uid_t kOrdinaryUser = 65534;

std::string Become(uid_t user) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) {
        return "cannot become user " + std::to_string(user) + ": " + std::strerror(errno);
    }
    return "";
}

std::string ReadAll(int fd) {
    std::string text;
    char chunk[512];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
    return text;
}

} // namespace

Child StartInChild(const std::string& folder, bool asOrdinaryUser, const std::function<std::string()>& body) {
    Child started;
    const bool dropRoot = asOrdinaryUser && ::geteuid() == 0;
    if (dropRoot && ::chown(folder.c_str(), kOrdinaryUser, kOrdinaryUser) != 0) {
        started.failure = "cannot hand " + folder + " to user " + std::to_string(kOrdinaryUser) + ": " +
                          std::strerror(errno);
        return started;
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        started.failure = std::string("no pipe: ") + std::strerror(errno);
        return started;
    }
    std::fflush(nullptr); // what the parent buffered must not be written twice
    const pid_t child = ::fork();
    if (child < 0) {
        started.failure = std::string("no child: ") + std::strerror(errno);
        return started;
    }
    if (child == 0) {
        ::close(channel[0]);
        std::string said = dropRoot ? Become(kOrdinaryUser) : "";
        if (said.empty()) said = body();
        [[maybe_unused]] const ssize_t n = ::write(channel[1], said.data(), said.size());
        ::_exit(said.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    started.pid = child;
    started.channel = channel[0];
    return started;
}

std::string FinishChild(Child child) {
    if (!child.failure.empty()) return child.failure;
    std::string said = ReadAll(child.channel);
    ::close(child.channel);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    if (WIFSIGNALED(status)) said += "the child was killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && said.empty()) said = "the child failed";
    return said;
}

std::string InChild(const std::string& folder, bool asOrdinaryUser,
                    const std::function<std::string()>& body) {
    return FinishChild(StartInChild(folder, asOrdinaryUser, body));
}

long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return -1;
}

} // namespace olv
