// olv_game_plan: the presses of a whole game for the real-window tests, worked out with the game's own
// code on the recording platform, with how long each press keeps the game busy.
//
//   olv_game_plan easy-win SEED...       the shortest game at EASY that the human wins, unlocking a board
//   olv_game_plan winning-reply SEED...  the same, won by the computer's last reply
//
// The settings file "olvend.dat" of the current directory is the game's start-up settings. Output, one
// press a line: "press X Y SLEEP_MS", where SLEEP_MS is what the press waits in animations, fades and
// messages; the last line of winning-reply is "final X Y SLEEP_MS": the press whose reply ends the game.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "tests/support/Board.h"
#include "tests/support/RecordingPlatform.h"

namespace olv {
namespace {

struct Press {
    int32_t X;
    int32_t Y;
    int32_t SleepMs;
    int32_t MoveCountAfter;
};

class Session {
public:
    explicit Session(const std::vector<uint8_t>& settings) {
        if (!settings.empty()) platform_.Files[kSettingsFileName] = settings;
        if (!form_.FormCreate()) std::exit(2);
    }

    Press Click(int32_t X, int32_t Y) {
        platform_.ClearLog();
        form_.FormMouseDown(MouseButton::Left, ssLeft, X, Y);
        return {X, Y, platform_.TotalSleepMs(), form_.MoveCount};
    }

    // Title -> menu -> START -> the first click that takes the start message away.
    std::vector<Press> Start() { return {Click(180, 250), Click(100, 225), Click(180, 180)}; }

    // A random legal square for the human, as window pixels of its centre.
    bool HumanMove(std::mt19937& rng, int32_t& X, int32_t& Y) {
        const std::vector<int32_t> legal = test::LegalSquares(form_);
        if (legal.empty()) return false;
        const int32_t i = legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)];
        X = 40 + 40 * (i % 8);
        Y = 40 + 40 * (i / 8);
        return true;
    }

    const TForm1& Form() const { return form_; }

private:
    RecordingPlatform platform_;
    TForm1 form_{platform_};
};

void Print(const Press& p) {
    std::printf("press %d %d %d\n", p.X, p.Y, p.SleepMs);
}

// The presses of a game the human wins, or none.
std::vector<Press> EasyWin(const std::vector<uint8_t>& settings, uint32_t seed) {
    Session game(settings);
    const int32_t unlockedBefore = game.Form().BoardsUnlocked;
    std::vector<Press> presses = game.Start();
    std::mt19937 rng(seed);
    int32_t X = 0;
    int32_t Y = 0;
    while (game.Form().Stage == 2 && game.HumanMove(rng, X, Y)) presses.push_back(game.Click(X, Y));
    if (game.Form().Stage != -1 || game.Form().BoardsUnlocked != unlockedBefore + 1) return {};
    return presses;
}

// Whether the last press's reply ended the game: the computer moved after the human's final move.
bool ReplyEndedIt(const std::vector<Press>& presses) {
    const size_t n = presses.size();
    return n >= 2 && presses[n - 1].MoveCountAfter - presses[n - 2].MoveCountAfter >= 2;
}

int64_t TotalSleep(const std::vector<Press>& presses) {
    int64_t ms = 0;
    for (const Press& p : presses) ms += p.SleepMs;
    return ms;
}

} // namespace
} // namespace olv

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    if (argc < 3 || (kind != "easy-win" && kind != "winning-reply")) {
        std::fprintf(stderr, "usage: olv_game_plan easy-win|winning-reply SEED...\n");
        return 2;
    }
    std::ifstream file(olv::kSettingsFileName, std::ios::binary);
    const std::vector<uint8_t> settings{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
    // A won game takes the seed whose game waits least, to keep the real-window test short.
    std::vector<olv::Press> shortest;
    for (int i = 2; i < argc; ++i) {
        const auto seed = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
        const std::vector<olv::Press> won = olv::EasyWin(settings, seed);
        if (won.empty() || (kind == "winning-reply" && !olv::ReplyEndedIt(won))) continue;
        if (shortest.empty() || olv::TotalSleep(won) < olv::TotalSleep(shortest)) shortest = won;
    }
    if (!shortest.empty()) {
        // A winning reply's game ends with "final X Y": the press whose reply wins the game.
        for (const olv::Press& p : shortest) {
            if (kind == "winning-reply" && &p == &shortest.back()) {
                std::printf("final %d %d %d\n", p.X, p.Y, p.SleepMs);
            } else {
                olv::Print(p);
            }
        }
        return 0;
    }
    std::fprintf(stderr, "olv_game_plan: none of the seeds gives such a game\n");
    return 1;
}
