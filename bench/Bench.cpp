// olvendra-bench: the game's search against the reference search (on bitboards and on Board), the hook's
// cost, perft 11, and a long run checking that both choose the same squares.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/BitboardSearch.h"
#include "ai/ComputerPlayer.h"
#include "ai/ExactSearch.h"
#include "bench/BenchPositions.h"
#include "bench/DispatchHook.h"
#include "bench/Timing.h"
#include "tests/ai/Positions.h"
#include "tools/engine/EngineCommands.h"

namespace olv {
namespace {

// Times are the CPU time of this thread (bench/Timing.h).
using bench::ThreadSeconds;

// What the game throws to leave a search when the program is asked to end.
struct Abandoned {};

// The game's own hook: it counts nodes, and every 1024th is a virtual call into the platform, which
// reads the clock.
class DispatchingPlayer : public ComputerPlayer {
public:
    DispatchingPlayer() : platform_(ClockDispatcher()) {}

protected:
    // As the game's window does it: every 1024th node asks the platform, and a dispatch looks at the
    // quit state.
    void ProcessMessages() override {
        if (--untilAsk_ != 0) return;
        untilAsk_ = 1024;
        if (platform_.ProcessMessagesInSearch() && platform_.QuitRequested()) throw Abandoned{};
    }

private:
    Dispatcher& platform_;
    uint32_t untilAsk_ = 1024;
};

struct NoHook {
    void operator()() const {}
};

struct BenchPosition {
    std::string label;
    ComputerPlayer game;     // set up as ComputerTurn leaves it before its root call
    uint64_t nodes = 0;      // of the reference search
    uint64_t exactNodes = 0; // of the game's search
};

uint64_t NodesOf(ComputerPlayer game, bool reference) {
    game.SearchNodes = 0;
    if (reference) {
        game.SearchReference(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
    } else {
        game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
    }
    return game.SearchNodes;
}

std::vector<BenchPosition> BenchPositions() {
    std::vector<BenchPosition> positions;
    for (const BenchStart& start : BenchStarts()) {
        BenchPosition p{start.Label, start.Game};
        p.nodes = NodesOf(p.game, true);
        p.exactNodes = NodesOf(p.game, false);
        positions.push_back(p);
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
    // Each run starts with another form, so that none always follows the same one into the caches.
    for (int32_t run = 0; run < runs; ++run) {
        for (size_t k = 0; k < forms.size(); ++k) {
            const size_t f = (k + static_cast<size_t>(run)) % forms.size();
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

// The three ways to run the root call: the game's search, the reference one on bitboards, on Board.
enum class Form { kGame, kReference, kOnBoard };

int32_t RootCall(ComputerPlayer& game, uint64_t& nodes, Form form) {
    game.SearchNodes = 0;
    const int32_t d = game.SearchDepth;
    int32_t r = 0;
    if (form == Form::kGame) r = game.Search(1, d, 1, kSearchLowest, kSearchHighest);
    if (form == Form::kReference) r = game.SearchReference(1, d, 1, kSearchLowest, kSearchHighest);
    if (form == Form::kOnBoard) r = game.SearchOnBoard(1, d, 1, kSearchLowest, kSearchHighest);
    nodes += game.SearchNodes;
    return r;
}

// The root call on a copy of the position, with the hook of Player.
template <class Player, Form kForm> int32_t RootCallWith(const ComputerPlayer& position, uint64_t& nodes) {
    Player game;
    static_cast<ComputerPlayer&>(game) = position;
    return RootCall(game, nodes, kForm);
}

int32_t WithoutHook(const ComputerPlayer& position, uint64_t& nodes) {
    static TranspositionTable table;
    ExactSearch<NoHook> search(RootOf(position, 1), table, NoHook{});
    const int32_t r = search.Choose(position.SearchDepth);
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

void PrintWorst(const char* what, const std::vector<BenchPosition>& positions, const Timing& t, size_t i,
                bool game) {
    const uint64_t nodes = game ? positions[i].exactNodes : positions[i].nodes;
    std::printf("  %-34s %9.2f ms  %10llu nodes  (%s)\n", what, t.seconds[i] * 1e3,
                static_cast<unsigned long long>(nodes), positions[i].label.c_str());
}

void PrintForm(const char* name, const std::vector<BenchPosition>& positions, const Timing& t, bool game) {
    std::printf("%-9s total nodes %llu, %.4f s, %.2f M nodes/s\n", name,
                static_cast<unsigned long long>(t.nodes), t.total,
                static_cast<double>(t.nodes) / t.total / 1e6);
    PrintWorst("worst single search", positions, t, Worst(positions, t, -1, 0), game);
    PrintWorst("worst HARD search, 6 plies", positions, t, Worst(positions, t, 2, 6), game);
    PrintWorst("worst HARD search, 12 plies", positions, t, Worst(positions, t, 2, 12), game);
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
    std::printf("  %-50s %10.2f %-4s %s\n", what, value, unit, met ? "met" : "NOT MET");
}

struct LateFigures {
    double worst = 0;
    double total = 0;
    uint64_t worstNodes = 0;
    int32_t worstMove = 0;
    uint64_t nodes = 0;
};

// The game's search on 1,000 random HARD positions from move 44 to 52 (12 plies from move 48), the
// computer to move; each timed as the best of three runs.
LateFigures TimeLatePositions() {
    std::mt19937 rng(44520);
    LateFigures figures;
    for (int32_t n = 0; n < 1000; ++n) {
        ComputerPlayer game = PositionAfter(n % 2, 44 + n % 9, rng);
        SetStrength(game, 2);
        double best = 1e30;
        for (int32_t run = 0; run < 3; ++run) {
            ComputerPlayer copy = game;
            const double start = ThreadSeconds();
            copy.Search(1, copy.SearchDepth, 1, kSearchLowest, kSearchHighest);
            best = std::min(best, ThreadSeconds() - start);
            if (run == 0) game.SearchNodes = copy.SearchNodes;
        }
        figures.total += best;
        figures.nodes += game.SearchNodes;
        if (best > figures.worst) {
            figures.worst = best;
            figures.worstNodes = game.SearchNodes;
            figures.worstMove = game.MoveCount;
        }
    }
    return figures;
}

int32_t RunBench() {
    const std::vector<BenchPosition> positions = BenchPositions();
    std::printf("olvendra-bench: %zu root searches (every phase, EASY/MEDIUM/HARD, both colours, "
                "HARD at 12 plies from move 48)\ntimes are thread CPU times, best of several runs\nload "
                "average at start: %s\n\n",
                positions.size(), LoadAverage().c_str());

    // 1. The reference search on Board and on bitboards, and the game's search, on the same positions.
    //    The reference forms share their node total and moves; the game's search must choose the same
    //    moves. The game's search runs with the game's kind of hook, and with an empty one and none to
    //    price the hook.
    //    The reference forms and the game's forms are timed apart: the game's searches are some twenty
    //    times shorter, so they get more runs, and none of them starts in caches a reference search left.
    const std::vector<Timing> board = TimeForms(positions, 2, {RootCallWith<ComputerPlayer, Form::kOnBoard>});
    const std::vector<Timing> references = TimeForms(
        positions, 7,
        {RootCallWith<DispatchingPlayer, Form::kReference>, RootCallWith<EmptyHookPlayer, Form::kReference>});
    const std::vector<Timing> forms = TimeForms(positions, 101,
                                                {RootCallWith<DispatchingPlayer, Form::kGame>,
                                                 RootCallWith<EmptyHookPlayer, Form::kGame>, WithoutHook});
    const Timing& reference = references[0];
    const Timing& game = forms[0];
    PrintForm("board", positions, board[0], false);
    PrintForm("bitboard", positions, reference, false);
    PrintForm("game", positions, game, true);
    const bool same = board[0].nodes == reference.nodes && board[0].results == reference.results &&
                      game.results == reference.results;
    std::printf("reference forms alike in moves and nodes, game's search in moves: %s\n",
                same ? "yes" : "NO");
    std::printf("nodes on the bench set: reference search %llu, game's search %llu (%.1fx fewer)\n\n",
                static_cast<unsigned long long>(reference.nodes), static_cast<unsigned long long>(game.nodes),
                static_cast<double>(reference.nodes) / static_cast<double>(game.nodes));

    const double empty = forms[1].total;
    const double none = forms[2].total;
    std::printf("hook in the game's search: dispatching %.4f s, empty virtual %.4f s, none %.4f s "
                "(%llu clock checks found 2 ms passed)\n",
                game.total, empty, none, static_cast<unsigned long long>(ClockDispatcherPumps()));
    std::printf("hook in the reference search: dispatching %.4f s, empty virtual %.4f s (%.2f %%)\n\n",
                reference.total, references[1].total, 100 * (reference.total / references[1].total - 1));

    // 2. Late HARD positions, where the deep endgame searches are.
    const LateFigures late = TimeLatePositions();
    std::printf("1000 random HARD positions, moves 44 to 52: %.3f s, %llu nodes; worst %.2f ms, %llu nodes "
                "(move %d)\n\n",
                late.total, static_cast<unsigned long long>(late.nodes), late.worst * 1e3,
                static_cast<unsigned long long>(late.worstNodes), late.worstMove);

    // 3. Perft 11 from the CROSS start, on bitboards, as olvendra-engine counts it.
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

    const double worstHard = game.seconds[Worst(positions, game, 2, 0)];
    const double speedUp = reference.total / game.total;
    const double hookCost = 100 * (game.total / empty - 1);
    std::printf("targets:\n");
    PrintTarget("worst single HARD search, bench set (<= 5 ms)", worstHard * 1e3, "ms", worstHard <= 0.005);
    PrintTarget("worst of 1000 HARD searches, moves 44-52 (<= 10 ms)", late.worst * 1e3, "ms",
                late.worst <= 0.010);
    PrintTarget("reference / game's search, bench set time (>= 20x)", speedUp, "x", speedUp >= 20);
    PrintTarget("dispatching hook vs empty hook (<= 2 %)", hookCost, "%", hookCost <= 2);
    PrintTarget("dispatching hook vs no hook call (for reference)", 100 * (game.total / none - 1), "%", true);
    PrintTarget("perft 11 (<= 1.3 s)", perftSeconds, "s", perftSeconds <= 1.3);
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    return same ? 0 : 1;
}

// The game's search against the reference one on `count` random positions: every phase, strength and
// colour; one in seven with the computer not the side to move, as Search allows.
int32_t RunSameness(int32_t count) {
    std::mt19937 rng(1202612);
    int32_t differ = 0;
    int32_t passes = 0;
    for (int32_t n = 0; n < count; ++n) {
        ComputerPlayer game =
            PositionAfter(static_cast<int32_t>(rng() % 2), static_cast<int32_t>(rng() % 60), rng);
        SetStrength(game, n % 3);
        if (n % 7 == 3) game.ComputerIsBlack ^= 1;
        passes += PassBelowTheRoot(game);
        ComputerPlayer reference = game;
        const int32_t want = reference.SearchReference(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
        const int32_t got = game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest);
        if (got != want && ++differ <= 10)
            std::printf("position %d (move %d, difficulty %d): reference %d, game's %d\n", n, game.MoveCount,
                        game.Difficulty, want, got);
    }
    std::printf("%d positions (%d with a pass below the root): %d chose another square\n", count, passes,
                differ);
    return differ == 0 ? 0 : 1;
}

} // namespace
} // namespace olv

int main(int argc, char** argv) {
    if (argc == 1) return olv::RunBench();
    const int32_t count = argc == 3 ? std::atoi(argv[2]) : 0;
    if (std::strcmp(argv[1], "same") == 0 && count > 0) return olv::RunSameness(count);
    std::fprintf(stderr, "usage: olvendra-bench            timings and targets\n"
                         "       olvendra-bench same N     the game's search against the reference one on N "
                         "random positions\n");
    return 2;
}
