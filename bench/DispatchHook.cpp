// The benchmark's clock-reading dispatcher: pumps nothing, but pays for the clock like the real one.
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
    bool ProcessMessagesInSearch() override {
        const int64_t now = NowNanoseconds();
        if (now - lastPump_ < 2000000) return false;
        lastPump_ = now;
        ++pumps_;
        return true;
    }
    bool QuitRequested() const override { return false; }
    uint64_t pumps() const { return pumps_; }

private:
    int64_t lastPump_ = 0;
    uint64_t pumps_ = 0;
};

ClockCheckingDispatcher dispatcher;

} // namespace

void EmptyHookPlayer::ProcessMessages() {}

Dispatcher& ClockDispatcher() {
    return dispatcher;
}

uint64_t ClockDispatcherPumps() {
    return dispatcher.pumps();
}

} // namespace olv
