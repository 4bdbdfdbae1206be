// The benchmark's clock-reading dispatcher: counts calls, looks at the clock every 1024th.
#include "bench/DispatchHook.h"

#include <time.h>

namespace olv {

namespace {

int64_t NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class ClockCheckingDispatcher : public Dispatcher {
public:
    void ProcessMessages() override {
        // 1024 search nodes take well under 2 ms, so reading the clock more often would buy nothing.
        if ((++calls_ & 1023) != 0) return;
        const int64_t now = NowNanoseconds();
        if (now - lastPump_ < 2000000) return;
        lastPump_ = now;
        ++pumps_;
    }
    uint64_t pumps() const { return pumps_; }

private:
    uint64_t calls_ = 0;
    int64_t lastPump_ = 0;
    uint64_t pumps_ = 0;
};

ClockCheckingDispatcher dispatcher;

} // namespace

Dispatcher& ClockDispatcher() {
    return dispatcher;
}

uint64_t ClockDispatcherPumps() {
    return dispatcher.pumps();
}

} // namespace olv
