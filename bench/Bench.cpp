// olvendra-bench: the computer's search on bitboards against the search on Board, the hook's cost, perft 11.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "ai/Bitboard.h"
#include "ai/BitboardSearch.h"
#include "ai/ComputerPlayer.h"
#include "bench/DispatchHook.h"
#include "tools/engine/EngineCommands.h"

namespace olv {
namespace {

// Times are the CPU time of this thread: on a machine shared with other work, the time the thread
// waits for a processor would otherwise count as search time.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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
    uint64_t nodes = 0;  // of its search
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
                ComputerPlayer counted = p.game;
                counted.Search(1, counted.SearchDepth, 1, kSearchLowest, kSearchHighest);
                p.nodes = counted.SearchNodes;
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

using SearchOne = int32_t (*)(const ComputerPlayer& position, uint64_t& nodes);

// Runs every form on every position `runs` times and keeps each position's best time per form. The
// forms take turns, so that a busy spell on a shared machine touches them alike.
std::vector<Timing> TimeForms(const std::vector<BenchPosition>& positions, int32_t runs,
                              const std::vector<SearchOne>& forms) {
    std::vector<Timing> timings(forms.size());
    for (Timing& t : timings) {
        t.seconds.assign(positions.size(), 1e30);
        t.results.assign(positions.size(), 0);
    }
    for (int32_t run = 0; run < runs; ++run) {
        for (size_t f = 0; f < forms.size(); ++f) {
            uint64_t nodes = 0;
            for (size_t i = 0; i < positions.size(); ++i) {
                const double start = ThreadSeconds();
                timings[f].results[i] = forms[f](positions[i].game, nodes);
                timings[f].seconds[i] = std::min(timings[f].seconds[i], ThreadSeconds() - start);
            }
            timings[f].nodes = nodes;
        }
    }
    for (Timing& t : timings) {
        for (double seconds : t.seconds) t.total += seconds;
    }
    return timings;
}

int32_t RootCall(ComputerPlayer& game, uint64_t& nodes, bool onBoard) {
    game.SearchNodes = 0;
    const int32_t d = game.SearchDepth;
    const int32_t r = onBoard ? game.SearchOnBoard(1, d, 1, kSearchLowest, kSearchHighest)
                              : game.Search(1, d, 1, kSearchLowest, kSearchHighest);
    nodes += game.SearchNodes;
    return r;
}

int32_t OnBoard(const ComputerPlayer& position, uint64_t& nodes) {
    ComputerPlayer game = position;
    return RootCall(game, nodes, true);
}

int32_t WithDispatchingHook(const ComputerPlayer& position, uint64_t& nodes) {
    DispatchingPlayer game(ClockDispatcher());
    static_cast<ComputerPlayer&>(game) = position;
    return RootCall(game, nodes, false);
}

int32_t WithEmptyHook(const ComputerPlayer& position, uint64_t& nodes) {
    ComputerPlayer game = position;
    return RootCall(game, nodes, false);
}

int32_t WithoutHook(const ComputerPlayer& position, uint64_t& nodes) {
    BitboardSearch<NoHook> search(RootOf(position, 1), NoHook{});
    const int32_t r = search.Run(1, position.SearchDepth, 1, kSearchLowest, kSearchHighest);
    nodes += search.Nodes();
    return r;
}

// The slowest search among the positions of `difficulty` (-1: all) searched `depth` plies (0: any).
size_t Worst(const std::vector<BenchPosition>& positions, const Timing& t, int32_t difficulty,
             int32_t depth) {
    size_t worst = 0;
    double seconds = -1;
    for (size_t i = 0; i < positions.size(); ++i) {
        const ComputerPlayer& game = positions[i].game;
        if (difficulty >= 0 && game.Difficulty != difficulty) continue;
        if (depth > 0 && game.SearchDepth != depth) continue;
        if (t.seconds[i] > seconds) {
            seconds = t.seconds[i];
            worst = i;
        }
    }
    return worst;
}

void PrintWorst(const char* what, const std::vector<BenchPosition>& positions, const Timing& t, size_t i) {
    std::printf("  %-34s %9.2f ms  %10llu nodes  (%s)\n", what, t.seconds[i] * 1e3,
                static_cast<unsigned long long>(positions[i].nodes), positions[i].label.c_str());
}

void PrintForm(const char* name, const std::vector<BenchPosition>& positions, const Timing& t) {
    std::printf("%-9s total nodes %llu, %.3f s, %.2f M nodes/s\n", name,
                static_cast<unsigned long long>(t.nodes), t.total,
                static_cast<double>(t.nodes) / t.total / 1e6);
    PrintWorst("worst single search", positions, t, Worst(positions, t, -1, 0));
    PrintWorst("worst HARD search, 6 plies", positions, t, Worst(positions, t, 2, 6));
    PrintWorst("worst HARD search, 12 plies", positions, t, Worst(positions, t, 2, 12));
}

std::string LoadAverage() {
    std::string text = "unknown";
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, file)) text = std::string(line, std::strcspn(line, "\n"));
        std::fclose(file);
    }
    return text;
}

void PrintTarget(const char* what, double value, const char* unit, bool met) {
    std::printf("  %-46s %10.2f %-4s %s\n", what, value, unit, met ? "met" : "NOT MET");
}

int32_t RunBench() {
    const std::vector<BenchPosition> positions = BenchPositions();
    std::printf("olvendra-bench: %zu root searches (every phase, EASY/MEDIUM/HARD, both colours, "
                "HARD at 12 plies from move 48)\ntimes are thread CPU times, best of several runs\nload "
                "average at start: %s\n\n",
                positions.size(), LoadAverage().c_str());

    // 1. Both forms on the same positions; the node total is the signature both must share. The
    //    bitboard form runs with the game's kind of hook, and without one and with an empty one to
    //    price the hook.
    const std::vector<Timing> board = TimeForms(positions, 2, {OnBoard});
    const std::vector<Timing> bitboards =
        TimeForms(positions, 7, {WithDispatchingHook, WithEmptyHook, WithoutHook});
    const Timing& bits = bitboards[0];
    PrintForm("board", positions, board[0]);
    PrintForm("bitboard", positions, bits);
    const bool same = board[0].nodes == bits.nodes && board[0].results == bits.results;
    const double boardRate = static_cast<double>(board[0].nodes) / board[0].total;
    const double bitsRate = static_cast<double>(bits.nodes) / bits.total;
    std::printf("same moves and node counts: %s\n\n", same ? "yes" : "NO");

    const double empty = bitboards[1].total;
    const double none = bitboards[2].total;
    std::printf("hook on bitboards: dispatching %.3f s, empty virtual %.3f s, none %.3f s "
                "(%llu clock checks found 2 ms passed)\n\n",
                bits.total, empty, none, static_cast<unsigned long long>(ClockDispatcherPumps()));

    // 2. Perft 11 from the CROSS start, on bitboards, as olvendra-engine counts it.
    GameCore start;
    start.ResetBoard();
    double perftSeconds = 1e30;
    uint64_t leaves = 0;
    for (int32_t run = 0; run < 3; ++run) {
        const double t0 = ThreadSeconds();
        leaves = Perft(start, 11);
        perftSeconds = std::min(perftSeconds, ThreadSeconds() - t0);
    }
    std::printf("perft 11: %llu leaves in %.3f s (best of 3)\n\n", static_cast<unsigned long long>(leaves),
                perftSeconds);

    const double worstHard = bits.seconds[Worst(positions, bits, 2, 0)];
    const double hookCost = 100 * (bits.total / empty - 1);
    std::printf("targets:\n");
    PrintTarget("bitboard / board in nodes per second (>= 15x)", bitsRate / boardRate, "x",
                bitsRate >= 15 * boardRate);
    PrintTarget("bitboard nodes per second (>= 25 M)", bitsRate / 1e6, "M", bitsRate >= 25e6);
    PrintTarget("worst single HARD search (<= 30 ms)", worstHard * 1e3, "ms", worstHard <= 0.030);
    PrintTarget("perft 11 (<= 1.3 s)", perftSeconds, "s", perftSeconds <= 1.3);
    PrintTarget("dispatching hook vs empty hook (<= 2 %)", hookCost, "%", hookCost <= 2);
    PrintTarget("dispatching hook vs no hook call (for reference)", 100 * (bits.total / none - 1), "%", true);
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    return same ? 0 : 1;
}

} // namespace
} // namespace olv

int main() {
    return olv::RunBench();
}
