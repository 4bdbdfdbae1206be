// Test helpers about processes: a part of a test run in a child process, optionally as an ordinary user;
// the bytes this process has read.
#pragma once

#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace olv {

// Runs body in a child process and returns "" or what went wrong there: the text body returned, or how
// the child died. With asOrdinaryUser a child of root first becomes the user nobody (65534), because
// root may write any file and so never meets the permission cases (CI runs as root); folder is then
// handed to that user so that the child can work in it.
std::string InChild(const std::string& folder, bool asOrdinaryUser, const std::function<std::string()>& body);

// The same in two steps, so that several children run at once: all of them started from one thread (a
// fork while another thread holds a lock of the allocator leaves the child stuck on it for ever), then
// each one's answer waited for.
struct Child {
    int pid = -1;
    int channel = -1;    // the read end of what the child says
    std::string failure; // why it could not be started
};
Child StartInChild(const std::string& folder, bool asOrdinaryUser, const std::function<std::string()>& body);
std::string FinishChild(Child child);

// The bytes this process has read through read() so far, from /proc/self/io, or -1 where the kernel
// does not count them: shows whether a file was read whole.
long long BytesReadSoFar();

// Mismatches found in a child process, where the test framework's assertions would go unseen.
struct Checks {
    std::string failures;
    void Expect(bool holds, const std::string& what) {
        if (!holds) failures += what + "\n";
    }
    template <class A, class B> void Equal(const A& actual, const B& expected, const std::string& what) {
        if (actual == expected) return;
        std::ostringstream text;
        text << what << ": got " << ::testing::PrintToString(actual) << ", expected "
             << ::testing::PrintToString(expected) << "\n";
        failures += text.str();
    }
};

} // namespace olv
