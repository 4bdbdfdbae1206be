// A stand-in for the game's event dispatch, shaped like the real one, for timing the search's hook.
#pragma once

#include <cstdint>

#include "ai/ComputerPlayer.h"

namespace olv {

// A player whose hook is an empty virtual call, defined in another file. The base class's own empty hook
// is no fair measure: the compiler guesses it at the call site and skips the call.
class EmptyHookPlayer : public ComputerPlayer {
protected:
    void ProcessMessages() override;
};

// The shape of the platform's dispatch during a search: a virtual call that reads the clock and would
// pump the event queue once 2 ms have passed, and the look at the quit state after a pump. Nothing is
// ever pending here and no quit is ever asked for.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual bool ProcessMessagesInSearch() = 0;
    virtual bool QuitRequested() const = 0;
};

// Defined in its own file, so the compiler cannot see through the virtual calls at the call site.
Dispatcher& ClockDispatcher();

// How many times the clock dispatcher found 2 ms passed (it would have pumped the queue).
uint64_t ClockDispatcherPumps();

} // namespace olv
