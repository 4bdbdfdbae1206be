// A computer player whose event hook, called at every node of the search, counts its calls for tests;
// it may also throw from the hook as the game does on a quit, and watch the position at every call.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/ComputerPlayer.h"

namespace olv::test {

class CountingPlayer : public ComputerPlayer {
public:
    struct Abandoned {};
    uint64_t HookCalls = 0;
    // Throws Abandoned from call number ThrowAt (0: never).
    uint64_t ThrowAt = 0;
    // With WatchBoard, BoardChanged tells whether Board or Turn ever differed from RootBoard and RootTurn
    // at a call.
    bool WatchBoard = false;
    bool BoardChanged = false;
    std::vector<int32_t> RootBoard;
    uint8_t RootTurn = 0;

protected:
    void ProcessMessages() override {
        if (++HookCalls == ThrowAt) throw Abandoned{};
        if (WatchBoard)
            BoardChanged |= std::vector<int32_t>(Board, Board + 64) != RootBoard || Turn != RootTurn;
    }
};

} // namespace olv::test
