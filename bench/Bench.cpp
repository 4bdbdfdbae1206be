// olvendra-bench: the computer's search on bitboards against the search on Board, the hook's cost, perft 11.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/BitboardSearch.h"
#include "ai/ComputerPlayer.h"
#include "bench/DispatchHook.h"
#include "tools/engine/EngineCommands.h"

namespace olv {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The game's own hook: a virtual call into the platform, which counts and now and then reads the clock.
class DispatchingPlayer : public ComputerPlayer {
public:
    explicit DispatchingPlayer(Dispatcher& platform) : platform_(platform) {}

protected:
    void ProcessMessages() override { platform_.ProcessMessages(); }

private:
    Dispatcher& platform_;
};

struct NoHook {
    void operator()() const {}
};

struct BenchPosition {
    std::string label;
    ComputerPlayer game; // set up as ComputerTurn leaves it before its root call
};

// A random legal move for the side to move (the side must have one); rng() % n is the same everywhere.
void PlayRandomMove(GameCore& game, std::mt19937& rng) {
    const uint64_t own = DiscsOf(game, game.MoverColour());
    const uint64_t opp = DiscsOf(game, -game.MoverColour());
    uint64_t moves = LegalMoves(own, opp);
    for (uint32_t skip = rng() % static_cast<uint32_t>(PopCount(moves)); skip > 0; --skip) moves &= moves - 1;
    const int32_t square = LowestBit(moves);
    MoveRecord record;
    GameCore::InitMove(record, square / 8, square % 8);
    game.FlipAll(record);
    game.PutDisc(square / 8, square % 8);
    ++game.MoveCount;
}

// Plays random games until one reaches `moves` moves with the side to move able to move.
ComputerPlayer PositionAfter(int32_t arrangement, int32_t moves, std::mt19937& rng) {
    for (;;) {
        ComputerPlayer game;
        game.Arrangement = arrangement;
        game.ResetBoard();
        bool over = false;
        while (!over && game.MoveCount < moves) {
            if (!game.SideCanMove()) game.Turn ^= 1;
            if (!game.SideCanMove()) over = true;
            if (!over) PlayRandomMove(game, rng);
        }
        if (!over && game.SideCanMove()) return game;
    }
}

// Every phase (after 0, 4, ..., 56 moves and one move later, so the computer plays either colour),
// both arrangements, the three strengths; from move 48 MEDIUM searches 6 plies and HARD 12.
std::vector<BenchPosition> BenchPositions() {
    std::mt19937 rng(20240601);
    std::vector<BenchPosition> positions;
    for (int32_t phase = 0; phase <= 56; phase += 4) {
        for (int32_t extra = 0; extra < 2; ++extra) {
            const int32_t arrangement = (phase / 4 + extra) % 2;
            const ComputerPlayer start = PositionAfter(arrangement, phase + extra, rng);
            for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
                BenchPosition p{"", start};
                p.game.ComputerIsBlack = p.game.Turn == 0;
                p.game.Difficulty = difficulty;
                p.game.SearchDepth = DepthTable[difficulty];
                p.game.SearchDepth = p.game.RootDepth();
                const char* names[] = {"EASY", "MEDIUM", "HARD"};
                p.label = std::string(names[difficulty]) + " move " + std::to_string(p.game.MoveCount) +
                          (p.game.ComputerIsBlack ? " black " : " white ") +
                          std::to_string(p.game.SearchDepth) + " plies";
                positions.push_back(p);
            }
        }
    }
    return positions;
}

struct Timing {
    std::vector<double> seconds; // per position, the best of the runs
    std::vector<int32_t> results;
    uint64_t nodes = 0;
    double total = 0;
};

// Runs `search` on every position `runs` times and keeps each position's best time.
template <class SearchOne>
Timing TimeAll(const std::vector<BenchPosition>& positions, int32_t runs, SearchOne search) {
    Timing timing;
    timing.seconds.assign(positions.size(), 1e30);
    timing.results.assign(positions.size(), 0);
    for (int32_t run = 0; run < runs; ++run) {
        uint64_t nodes = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            const Clock::time_point start = Clock::now();
            timing.results[i] = search(positions[i].game, nodes);
            timing.seconds[i] = std::min(timing.seconds[i], SecondsSince(start));
        }
        timing.nodes = nodes;
    }
    for (double s : timing.seconds) timing.total += s;
    return timing;
}

int32_t RootCall(ComputerPlayer& game, uint64_t& nodes, bool onBoard) {
    game.SearchNodes = 0;
    const int32_t d = game.SearchDepth;
    const int32_t r = onBoard ? game.SearchOnBoard(1, d, 1, kSearchLowest, kSearchHighest)
                              : game.Search(1, d, 1, kSearchLowest, kSearchHighest);
    nodes += game.SearchNodes;
    return r;
}

size_t Worst(const std::vector<BenchPosition>& positions, const Timing& t, const char* only) {
    size_t worst = 0;
    double seconds = -1;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].label.rfind(only, 0) == 0 && t.seconds[i] > seconds) {
            seconds = t.seconds[i];
            worst = i;
        }
    }
    return worst;
}

void PrintForm(const char* name, const std::vector<BenchPosition>& positions, const Timing& t) {
    const size_t worst = Worst(positions, t, "");
    const size_t worstHard = Worst(positions, t, "HARD");
    std::printf("%-10s %14llu %10.3f %10.2f   %8.2f ms (%s)   %8.2f ms (%s)\n", name,
                static_cast<unsigned long long>(t.nodes), t.total, t.nodes / t.total / 1e6,
                t.seconds[worst] * 1e3, positions[worst].label.c_str(), t.seconds[worstHard] * 1e3,
                positions[worstHard].label.c_str());
}

int32_t RunBench() {
    const std::vector<BenchPosition> positions = BenchPositions();
    std::printf("olvendra-bench: %zu root searches (every phase, EASY/MEDIUM/HARD, both colours, "
                "HARD at 12 plies from move 48)\n\n",
                positions.size());

    // 1. Both forms on the same positions; the node total is the signature both must share.
    const Timing board = TimeAll(positions, 2, [](const ComputerPlayer& p, uint64_t& nodes) {
        ComputerPlayer game = p;
        return RootCall(game, nodes, true);
    });
    const Timing bits = TimeAll(positions, 5, [](const ComputerPlayer& p, uint64_t& nodes) {
        DispatchingPlayer game(ClockDispatcher());
        static_cast<ComputerPlayer&>(game) = p;
        return RootCall(game, nodes, false);
    });
    std::printf("%-10s %14s %10s %10s   %-40s %s\n", "form", "total nodes", "seconds", "M nodes/s",
                "worst single search", "worst HARD search");
    PrintForm("board", positions, board);
    PrintForm("bitboard", positions, bits);
    const bool same = board.nodes == bits.nodes && board.results == bits.results;
    std::printf("same moves and node counts: %s; speed-up in nodes per second: %.1fx\n\n",
                same ? "yes" : "NO", (bits.nodes / bits.total) / (board.nodes / board.total));

    // 2. The hook: no call at all, an empty virtual hook, and the dispatcher-shaped one (as above).
    const Timing none = TimeAll(positions, 5, [](const ComputerPlayer& p, uint64_t& nodes) {
        BitboardSearch<NoHook> search(RootOf(p, 1), NoHook{});
        const int32_t r = search.Run(1, p.SearchDepth, 1, kSearchLowest, kSearchHighest);
        nodes += search.Nodes();
        return r;
    });
    const Timing empty = TimeAll(positions, 5, [](const ComputerPlayer& p, uint64_t& nodes) {
        ComputerPlayer game = p;
        return RootCall(game, nodes, false);
    });
    std::printf(
        "hook cost on bitboards: no hook %.3f s, empty virtual hook %.3f s, dispatching hook %.3f s\n",
        none.total, empty.total, bits.total);
    std::printf(
        "dispatching hook vs empty hook: %+.2f %%; vs no hook at all: %+.2f %% (%llu clock pumps)\n\n",
        100 * (bits.total / empty.total - 1), 100 * (bits.total / none.total - 1),
        static_cast<unsigned long long>(ClockDispatcherPumps()));

    // 3. Perft 11 from the CROSS start, on bitboards, as olvendra-engine counts it.
    GameCore start;
    start.ResetBoard();
    double best = 1e30;
    uint64_t leaves = 0;
    for (int32_t run = 0; run < 2; ++run) {
        const Clock::time_point t0 = Clock::now();
        leaves = Perft(start, 11);
        best = std::min(best, SecondsSince(t0));
    }
    std::printf("perft 11: %llu leaves in %.3f s (best of 2)\n", static_cast<unsigned long long>(leaves),
                best);
    return same ? 0 : 1;
}

} // namespace
} // namespace olv

int main() {
    return olv::RunBench();
}
