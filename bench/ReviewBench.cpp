// olvendra-review-bench: the exact solver behind the review, timed where the review uses it.
//   fforum FILE.obf...      each position of endgame test files solved, its time, positions a second and
//                           whether the score is the file's best; the targets by empties, the table's
//                           size and the peak memory
//   games FILE [EVERY]      the review of every EVERY-th game of a file of games ("x,y x,y ... | b w"):
//                           each position solved in the review's order, from the end back, up to 24 empty
//                           squares; the time by empties and a whole review's time for each bound
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "ai/Bitboard.h"
#include "ai/EndgameSolver.h"
#include "ai/GameReview.h"
#include "bench/Timing.h"
#include "tests/ai/FForum.h"

namespace olv {
namespace {

using bench::ProcessSeconds;
using bench::ThreadSeconds;

// The furthest from the end the games' sweep goes, and the time after which a game's sweep stops.
constexpr int32_t kSweepEmpties = 24;
constexpr double kSweepCapSeconds = 10;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The targets of the solver on endgame test positions: by empty squares, the most CPU time a position
// may take; and the most memory the whole process may hold.
constexpr struct {
    int32_t empties;
    double seconds;
} kForumTargets[] = {{20, 0.5}, {24, 5.0}};
constexpr long kPeakKilobytesMost = 100 * 1024;

// Each position of the files solved, numbered on from the first file's first (#1 when the files are given
// in order): its time, positions a second and whether the score is the file's best. The time is the whole
// process's CPU time: the solver runs on one thread and nothing else runs beside it. One solver for all,
// as the review keeps one: a solver made for each position would measure the allocator, which keeps the
// pages of a freed table.
int32_t RunForum(int32_t count, char** paths) {
    EndgameSolver solver;
    double total = 0;
    int32_t wrong = 0, missed = 0, solved = 0;
    for (int32_t f = 0; f < count; ++f) {
        const std::vector<test::FForumPosition> positions = test::ReadFForum(paths[f], 1);
        if (positions.empty()) {
            std::fprintf(stderr, "cannot read %s, or a line of it is not a position with its moves' scores\n",
                         paths[f]);
            return 2;
        }
        std::printf("%s\n", paths[f]);
        for (const test::FForumPosition& p : positions) {
            int32_t expected = -64;
            for (const SolvedMove& m : p.published) expected = std::max(expected, m.Score);
            int32_t score = 0, best = -1;
            const uint64_t nodes = solver.Nodes();
            const double start = ProcessSeconds();
            solver.Solve(p.own, p.opp, score, best);
            const double seconds = ProcessSeconds() - start;
            total += seconds;
            ++solved;
            const uint64_t searched = solver.Nodes() - nodes;
            wrong += score != expected;
            const char* over = "";
            for (const auto& target : kForumTargets) {
                if (p.empties <= target.empties && seconds >= target.seconds) over = "  OVER TARGET";
            }
            missed += *over != 0;
            std::printf("#%-2d %2d empties  %8.3f s  %11llu positions  %6.2f M/s  score %+d (file %+d)%s%s\n",
                        solved, p.empties, seconds, static_cast<unsigned long long>(searched),
                        static_cast<double>(searched) / std::max(seconds, 1e-9) * 1e-6, score, expected,
                        score == expected ? "" : "  WRONG", over);
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d positions in %.3f s, %d wrong, %d over their time target (at most 20 empties under "
                "0.5 s, at most 24 under 5 s)\n",
                solved, total, wrong, missed);
    std::printf("table %zu MB; peak RSS %.1f MB (target at most %ld MB)\n", EndgameSolver::kTableBytes >> 20,
                static_cast<double>(usage.ru_maxrss) / 1024, kPeakKilobytesMost / 1024);
    const bool memoryHolds = usage.ru_maxrss <= kPeakKilobytesMost;
    return wrong == 0 && missed == 0 && memoryHolds ? 0 : 1;
}

// One game of the file as the review's history: the position before each move, and the last position.
bool GameOf(const std::string& line, std::vector<GamePosition>& history, std::vector<int32_t>& moves,
            GameCore& game) {
    game = GameCore();
    game.ResetBoard();
    history.clear();
    moves.clear();
    std::istringstream in(line.substr(0, line.find(" | ")));
    std::string xy;
    while (in >> xy) {
        const int32_t x = xy[0] - '0';
        const int32_t y = xy[2] - '0';
        if (!game.SideCanMove()) game.Turn ^= 1;
        if (!game.CanPlace(x, y)) return false;
        history.push_back(GamePosition::Of(game));
        moves.push_back(SquareCode(x, y));
        game.PlayOnRules(x, y);
    }
    return true;
}

int32_t RunGames(const char* path, int32_t every) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    std::map<int32_t, std::vector<double>> byEmpties;
    std::map<int32_t, std::vector<double>> reviewByBound; // a whole review's solving time for each bound
    std::string line;
    int32_t games = 0;
    for (int32_t n = 0; std::getline(file, line); ++n) {
        if (n % every != 0) continue;
        std::vector<GamePosition> history;
        std::vector<int32_t> moves;
        GameCore last;
        if (!GameOf(line, history, moves, last)) continue;
        ++games;
        // The review's own order with one solver for the game: from the end back.
        EndgameSolver solver;
        std::map<int32_t, double> upTo; // empties -> time of all solves with at most that many
        double sum = 0;
        bool capped = false;
        for (size_t i = history.size(); i-- > 0;) {
            const GamePosition& p = history[i];
            GameCore at;
            p.PutBack(at);
            const int32_t mover = p.Turn == 0 ? kBlack : kWhite;
            const int32_t empties = 64 - PopCount(DiscsOf(at, kBlack) | DiscsOf(at, kWhite));
            if (empties > kSweepEmpties) break;
            int32_t score = 0, best = -1;
            const double start = ThreadSeconds();
            const double cap = start + kSweepCapSeconds;
            solver.SetPoll([&] { return ThreadSeconds() < cap; });
            const bool done = solver.Solve(DiscsOf(at, mover), DiscsOf(at, -mover), score, best);
            const double seconds = ThreadSeconds() - start;
            if (!done) {
                capped = true;
                break;
            }
            byEmpties[empties].push_back(seconds);
            sum += seconds;
            upTo[empties] = sum;
        }
        // Every bound whose positions were all solved: a capped sweep counts up to where it stopped.
        for (const auto& [bound, seconds] : upTo) reviewByBound[bound].push_back(seconds);
        std::fprintf(stderr, "game %d: %.2f s%s\n", n, sum, capped ? " (a solve passed the cap)" : "");
    }
    std::printf("%d games, one solve per position, CPU time of the thread (solver: %s bound %d)\n", games,
                "as built", kExactEmptiesMost);
    std::printf("empties  solves  median s   worst s\n");
    for (const auto& [empties, times] : byEmpties) {
        std::printf("%7d  %6zu  %8.4f  %8.4f\n", empties, times.size(), Median(times),
                    *std::max_element(times.begin(), times.end()));
    }
    std::printf("a whole review, all positions up to the bound: bound  games  median s  worst s\n");
    for (const auto& [bound, times] : reviewByBound) {
        std::printf("%50d  %5zu  %8.3f  %7.3f\n", bound, times.size(), Median(times),
                    *std::max_element(times.begin(), times.end()));
    }
    return 0;
}

} // namespace
} // namespace olv

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "fforum") == 0) return olv::RunForum(argc - 2, argv + 2);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "games") == 0)
        return olv::RunGames(argv[2], argc == 4 ? std::max(1, std::atoi(argv[3])) : 1);
    std::fprintf(stderr, "usage: olvendra-review-bench fforum FILE.obf...\n"
                         "       olvendra-review-bench games FILE [EVERY]\n");
    return 2;
}
