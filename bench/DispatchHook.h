// A stand-in for the game's event dispatch, shaped like the real one, for timing the search's hook.
#pragma once

#include <cstdint>

namespace olv {

// The shape of the platform's ProcessMessages: a virtual call that counts calls, reads the clock every
// 1024th call and would pump the event queue once 2 ms have passed. Nothing is ever pending here.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual void ProcessMessages() = 0;
};

// Defined in its own file, so the compiler cannot see through the virtual call at the call site.
Dispatcher& ClockDispatcher();

// How many times the clock dispatcher found 2 ms passed (it would have pumped the queue).
uint64_t ClockDispatcherPumps();

} // namespace olv
