// What a test does when this machine lacks something it needs (public test data, a tool): a failure
// under CI=true or OLVENDRA_REQUIRE_ALL=1, so the suite never passes without testing; elsewhere a skip
// that names what is missing.
#pragma once

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace olv::test {

inline bool EverythingRequired() {
    const char* ci = std::getenv("CI");
    const char* all = std::getenv("OLVENDRA_REQUIRE_ALL");
    return (ci != nullptr && std::strcmp(ci, "true") == 0) || (all != nullptr && std::strcmp(all, "1") == 0);
}

} // namespace olv::test

// Leaves the current test: FAIL under CI, GTEST_SKIP elsewhere. what: a streamable description.
#define OLV_MISSING(what)                                                                                    \
    do {                                                                                                     \
        if (olv::test::EverythingRequired()) {                                                               \
            FAIL() << what << " (required here: CI=true or OLVENDRA_REQUIRE_ALL=1)";                         \
        } else {                                                                                             \
            GTEST_SKIP() << what;                                                                            \
        }                                                                                                    \
    } while (false)
