// olvendra-train-ordering: the endgame solver's pattern weights, learned from positions of self-played
// games solved exactly. The present ai/PatternWeights.cpp came from (some 25 minutes on two cores)
//   olvendra-train-ordering generate 80000 1 12 16 > a1.txt
//   olvendra-train-ordering generate 80000 2 12 16 > a2.txt
//   olvendra-train-ordering generate 6000 3 17 19 > b1.txt
//   olvendra-train-ordering generate 6000 4 17 19 > b2.txt
//   olvendra-train-ordering fit ai/PatternWeights.cpp a1.txt a2.txt b1.txt b2.txt
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/EndgameBoard.h"
#include "ai/EndgameSolver.h"
#include "ai/PatternGuess.h"
#include "tools/ParseInt.h"

namespace olv {

namespace {

using namespace endgame;

constexpr const char* kUsage =
    "usage: olvendra-train-ordering generate GAMES SEED FEWEST MOST > positions.txt\n"
    "       olvendra-train-ordering fit OUT.cpp positions.txt...\n";

// The generating player: a random move in a share of its turns that differs from game to game (10 to
// 50 %), otherwise the move that leaves the opponent the worst mobility guess, with a little noise. The
// solver meets good and bad positions alike, so the games hold both.
int32_t PickMove(uint64_t own, uint64_t opp, double randomShare, std::mt19937& rng) {
    int32_t list[32];
    int32_t n = 0;
    for (uint64_t m = LegalMoves(own, opp); m != 0; m &= m - 1) list[n++] = LowestBit(m);
    int32_t pick = list[rng() % static_cast<uint32_t>(n)];
    if (std::uniform_real_distribution<double>(0, 1)(rng) < randomShare) return pick;
    int32_t best = INT32_MIN;
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t turned = Flips(own, opp, list[i]);
        const uint64_t them = opp ^ turned, us = own | turned | SquareBit(list[i]);
        const int32_t value =
            -MobilityGuess(them, us, LegalMoves(them, us)) + static_cast<int32_t>(rng() % 8);
        if (value > best) {
            best = value;
            pick = list[i];
        }
    }
    return pick;
}

// One line per game that reaches `fewest`..`most` empty squares (the count drawn at random) without
// ending: the side to move's discs, the other side's, and the exact final disc difference.
int Generate(int32_t games, int32_t seed, int32_t fewest, int32_t most) {
    std::mt19937 rng(static_cast<uint32_t>(seed));
    EndgameSolver solver;
    for (int32_t g = 0; g < games; ++g) {
        uint64_t own = SquareBit(BitIndex(3, 4)) | SquareBit(BitIndex(4, 3)); // black moves first
        uint64_t opp = SquareBit(BitIndex(3, 3)) | SquareBit(BitIndex(4, 4));
        const int32_t stopAt =
            fewest + static_cast<int32_t>(rng() % static_cast<uint32_t>(most - fewest + 1));
        const double randomShare = 0.1 + 0.4 * std::uniform_real_distribution<double>(0, 1)(rng);
        bool finished = false;
        while (!finished && 64 - PopCount(own | opp) > stopAt) {
            if (LegalMoves(own, opp) == 0) {
                finished = LegalMoves(opp, own) == 0;
                std::swap(own, opp);
                continue;
            }
            const int32_t move = PickMove(own, opp, randomShare, rng);
            const uint64_t turned = Flips(own, opp, move);
            const uint64_t next = own | turned | SquareBit(move);
            own = opp ^ turned;
            opp = next;
        }
        int32_t score = 0, square = 0;
        if (finished || !solver.Solve(own, opp, score, square)) continue;
        std::printf("%llu %llu %d\n", static_cast<unsigned long long>(own),
                    static_cast<unsigned long long>(opp), score);
    }
    return 0;
}

struct Sample {
    int32_t weights[kInstanceCount]; // indices into the folded weights
    int32_t empties;
    float score;
};

int Fit(const char* out, int argc, char** files) {
    // 1. Each configuration's weight: its own, or its mirror's under the pattern's symmetry.
    const std::vector<int32_t> folded = StoredWeightPlaces();
    const int32_t stored = *std::max_element(folded.begin(), folded.end()) + 1;
    // 2. The positions.
    std::vector<Sample> samples;
    for (int32_t a = 0; a < argc; ++a) {
        std::ifstream in(files[a]);
        if (!in) {
            std::fprintf(stderr, "olvendra-train-ordering: cannot read %s\n", files[a]);
            return 1;
        }
        std::string line;
        for (int32_t number = 1; std::getline(in, line); ++number) {
            unsigned long long own = 0, opp = 0;
            int32_t score = 0;
            if (std::sscanf(line.c_str(), "%llu %llu %d", &own, &opp, &score) != 3 || (own & opp) != 0 ||
                score < -64 || score > 64) {
                std::fprintf(stderr, "olvendra-train-ordering: %s, line %d: not \"OWN OPP SCORE\"\n",
                             files[a], number);
                return 1;
            }
            Sample s{};
            PatternIndices(own, opp, s.weights);
            for (int32_t& w : s.weights) w = folded[w];
            s.empties = 64 - PopCount(own | opp);
            s.score = static_cast<float>(score);
            samples.push_back(s);
        }
    }
    if (samples.size() < 1000) {
        std::fprintf(stderr, "olvendra-train-ordering: %zu positions are too few to learn from\n",
                     samples.size());
        return 1;
    }
    // 3. Least squares by stochastic gradient descent, a tenth of the positions held out to show how
    //    well the weights guess positions they have not seen.
    std::mt19937 rng(1);
    std::shuffle(samples.begin(), samples.end(), rng);
    const size_t learn = samples.size() * 9 / 10;
    std::vector<double> w(stored, 0.0), e(64, 0.0);
    auto guess = [&](const Sample& s) {
        double v = e[s.empties];
        for (int32_t i : s.weights) v += w[i];
        return v;
    };
    std::vector<size_t> order(learn);
    for (size_t i = 0; i < learn; ++i) order[i] = i;
    constexpr int32_t kEpochs = 30;
    for (int32_t epoch = 0; epoch < kEpochs; ++epoch) {
        std::shuffle(order.begin(), order.end(), rng);
        const double rate = epoch < kEpochs * 2 / 3 ? 0.005 : 0.0015;
        for (size_t i : order) {
            const Sample& s = samples[i];
            const double error = guess(s) - s.score;
            e[s.empties] -= rate * error;
            for (int32_t k : s.weights) w[k] -= rate * (error + 0.001 * w[k]);
        }
    }
    auto rms = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += std::pow(guess(samples[i]) - samples[i].score, 2);
        return std::sqrt(sum / static_cast<double>(to - from));
    };
    std::fprintf(
        stderr,
        "%zu positions; root mean square error %.2f discs on those learned from, %.2f on the %zu held out\n",
        samples.size(), rms(0, learn), rms(learn, samples.size()), samples.size() - learn);
    // 4. The source file, in sixteenths of a disc.
    FILE* f = std::fopen(out, "w");
    if (f == nullptr) {
        std::fprintf(stderr, "olvendra-train-ordering: cannot write %s\n", out);
        return 1;
    }
    auto sixteenths = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v * 16, -32767.0, 32767.0)));
    };
    std::fprintf(f,
                 "// The pattern weights, written by tools/ordering from %zu solved positions: do not edit.\n"
                 "#include \"ai/PatternGuess.h\"\n\nnamespace olv::endgame {\n\n// clang-format off\n"
                 "const int16_t kEmptiesWeights[64] = {",
                 samples.size());
    for (int32_t i = 0; i < 64; ++i) std::fprintf(f, "%s%d,", i % 16 == 0 ? "\n    " : " ", sixteenths(e[i]));
    std::fprintf(
        f,
        "\n};\n\nconst int32_t kStoredPatternWeightCount = %d;\n\nconst int16_t kStoredPatternWeights[] = {",
        stored);
    for (int32_t i = 0; i < stored; ++i)
        std::fprintf(f, "%s%d,", i % 24 == 0 ? "\n    " : " ", sixteenths(w[i]));
    std::fprintf(f, "\n};\n// clang-format on\n\n} // namespace olv::endgame\n");
    return std::fclose(f) == 0 ? 0 : 1;
}

} // namespace

} // namespace olv

int main(int argc, char** argv) {
    using namespace olv;
    int32_t games = 0, seed = 0, fewest = 0, most = 0;
    if (argc == 6 && std::string(argv[1]) == "generate" && ParseInt(argv[2], 1, 100000000, games) &&
        ParseInt(argv[3], 0, INT32_MAX, seed) && ParseInt(argv[4], 1, 30, fewest) &&
        ParseInt(argv[5], fewest, 30, most)) {
        return Generate(games, seed, fewest, most);
    }
    if (argc >= 4 && std::string(argv[1]) == "fit") return Fit(argv[2], argc - 3, argv + 3);
    std::fputs(kUsage, stderr);
    return 2;
}
