// olv_game_plan: a game for the real-window tests, one press from its end, worked out with the game's own
// code on the recording platform: the game file that the game kept before that press, and the presses
// that resume it from the title and play that last move, with how long each keeps the game busy.
//
//   olv_game_plan easy-win SEED...       a game at EASY whose last move wins it for the human, unlocking a
//                                        board
//   olv_game_plan winning-reply SEED...  the same, won by the computer's reply to the human's last move
//
// Each seed plays random legal moves for the human from the start; the game of the first seed that ends
// so is taken. The settings file "olvend.dat" of the current directory is the game's start-up
// settings; the game file "olvend.game" is written there. Output, one press a line: "press X Y SLEEP_MS",
// where SLEEP_MS is what the press waits in animations, fades and messages: the title's press that resumes
// the game, the press that takes its message away, then the last move; for winning-reply that last line
// is "final X Y SLEEP_MS": the press whose reply ends the game. The plan is checked by playing it from
// the game file, as the real window will.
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

using Bytes = std::vector<uint8_t>;

struct Press {
    int32_t X;
    int32_t Y;
    int32_t SleepMs;
    int32_t MoveCountAfter;
};

class Session {
public:
    // A start in a folder holding the settings and, when not empty, a game file.
    Session(const Bytes& settings, const Bytes& gameFile) {
        if (!settings.empty()) platform_.Files[kSettingsFileName] = settings;
        if (!gameFile.empty()) platform_.Files[kGameFileName] = gameFile;
        if (!form_.FormCreate()) std::exit(2);
    }

    Press Click(int32_t X, int32_t Y) {
        platform_.ClearLog();
        form_.FormMouseDown(MouseButton::Left, ssLeft, X, Y);
        return {X, Y, platform_.TotalSleepMs(), form_.MoveCount};
    }

    // Title -> menu -> START -> the first click that takes the start message away.
    std::vector<Press> Start() { return {Click(180, 250), Click(100, 225), Click(180, 180)}; }
    // The title's press opens the kept game; the next takes its message away.
    std::vector<Press> Resume() { return {Click(180, 250), Click(180, 180)}; }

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
    Bytes GameFile() const {
        const auto file = platform_.Files.find(kGameFileName);
        return file == platform_.Files.end() ? Bytes{} : file->second;
    }

private:
    RecordingPlatform platform_;
    TForm1 form_{platform_};
};

// A game one press from its end: the game file before that press and the plan that plays it from there.
struct Plan {
    Bytes GameFile;
    size_t MovesKept = 0;
    std::vector<Press> Presses;
};

// Whether the last press's reply ended the game: the computer moved after the human's final move.
bool ReplyEndedIt(const std::vector<Press>& presses) {
    const size_t n = presses.size();
    return n >= 2 && presses[n - 1].MoveCountAfter - presses[n - 2].MoveCountAfter >= 2;
}

// The plan of a seed's game that the human wins, unlocking a board, by the last move (by the computer's
// reply to it when byReply), played again from its game file; none when the seed gives no such game.
Plan EasyWin(const Bytes& settings, uint32_t seed, bool byReply) {
    // 1. The whole game from the start, the game file kept before each press.
    Session whole(settings, {});
    const int32_t unlockedBefore = whole.Form().BoardsUnlocked;
    whole.Start();
    std::mt19937 rng(seed);
    Bytes before;
    int32_t X = 0;
    int32_t Y = 0;
    while (whole.Form().Stage == 2 && whole.HumanMove(rng, X, Y)) {
        before = whole.GameFile();
        whole.Click(X, Y);
    }
    if (whole.Form().Stage != -1 || before.empty()) return {};
    // 2. From that file, as the real window will play it: resumed, then the last move.
    Session resumed(settings, before);
    Plan plan;
    plan.GameFile = before;
    plan.Presses = resumed.Resume();
    if (resumed.Form().Stage != 2) return {};
    plan.MovesKept = resumed.Form().History.size();
    plan.Presses.push_back(resumed.Click(X, Y));
    if (resumed.Form().Stage != -1 || resumed.Form().BoardsUnlocked != unlockedBefore + 1) return {};
    if (byReply && !ReplyEndedIt(plan.Presses)) return {};
    return plan;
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
    const olv::Bytes settings{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The first seed that gives such a game: each seed tried plays a whole game.
    olv::Plan plan;
    uint32_t seed = 0;
    for (int i = 2; i < argc && plan.Presses.empty(); ++i) {
        seed = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
        plan = olv::EasyWin(settings, seed, kind == "winning-reply");
    }
    if (plan.Presses.empty()) {
        std::fprintf(stderr, "olv_game_plan: none of the seeds gives such a game\n");
        return 1;
    }
    std::ofstream out(olv::kGameFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(plan.GameFile.data()),
              static_cast<std::streamsize>(plan.GameFile.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "olv_game_plan: cannot write %s\n", olv::kGameFileName);
        return 1;
    }
    std::fprintf(stderr, "olv_game_plan: seed %u, %zu moves kept, then %zu presses\n", seed, plan.MovesKept,
                 plan.Presses.size());
    for (const olv::Press& p : plan.Presses) {
        // A winning reply's plan ends with "final X Y": the press whose reply wins the game.
        const bool final = kind == "winning-reply" && &p == &plan.Presses.back();
        std::printf("%s %d %d %d\n", final ? "final" : "press", p.X, p.Y, p.SleepMs);
    }
    return 0;
}
