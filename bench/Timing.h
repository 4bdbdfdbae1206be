// Clocks for the benchmarks. Wall-clock timing of a step repeated many times, for those that measure the
// platform: the X server's or the disk's share of a step counts too, so it is wall time. CPU time, for
// those that measure the search and the solver: on a machine shared with other work, the time a thread
// waits for a processor would otherwise count as the search's.
#pragma once

#include <algorithm>
#include <time.h>
#include <vector>

namespace olv::bench {

inline double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The CPU time of the calling thread, in seconds.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU time of the whole process, every thread, in seconds.
inline double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Timing {
    double median = 0;
    double p90 = 0;
    double worst = 0;
};

// Runs step(i) for i = 0 .. repeats - 1 and sums up how long each run took.
template <typename Step> Timing Measure(int repeats, Step step) {
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const double start = NowMs();
        step(i);
        ms.push_back(NowMs() - start);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back()};
}

} // namespace olv::bench
