// olv_game_plan: a game for the real-window tests, one press from its end: the game file of a game one
// move before the human's win, and the presses that resume it from the title and play that move, with
// how long each keeps the game busy.
//
//   olv_game_plan easy-win SEED...       a game at EASY whose last move wins it for the human, unlocking a
//                                        board
//   olv_game_plan winning-reply SEED...  the same, won by the computer's reply to the human's last move
//
// Each seed plays a game on the rules alone: random legal moves for the human, the computer player's own
// choices for the computer, nothing drawn. The first seed whose game ends so is taken, its moves up to
// the human's last written as the game file "olvend.game" (the game's own encoding) in the current
// directory, whose settings file "olvend.dat" is the game's start-up settings. The plan is then checked
// by the game itself on the recording platform: resumed from that file, the last move must end the game
// with a board won. Output, one press a line: "press X Y SLEEP_MS", where SLEEP_MS is what the press waits
// in animations, fades and messages: the title's press that resumes the game, the press that takes its
// message away, then the last move; for winning-reply that last line is "final X Y SLEEP_MS": the press
// whose reply ends the game.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "render/RenderShared.h"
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

    // The title's press opens the kept game; the next takes its message away.
    std::vector<Press> Resume() { return {Click(180, 250), Click(180, 180)}; }

    const TForm1& Form() const { return form_; }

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

// A whole game of the seed on the rules alone, in the mode, strength and arrangement of start: random
// legal squares for the human, the computer's search (at its depth of play) for the computer. False
// unless the human wins it; kept is then the moves before the human's last, and last that move.
bool RulesGame(const TForm1& start, uint32_t seed, std::vector<int32_t>& kept, int32_t& last) {
    ComputerPlayer game;
    game.Mode = start.Mode;
    game.Difficulty = start.Difficulty;
    game.Arrangement = start.Arrangement;
    game.ComputerIsBlack = start.Mode == 1 ? 1 : 0;
    const uint8_t computerTurn = game.ComputerIsBlack == 1 ? 0 : 1;
    std::mt19937 rng(seed);
    std::vector<int32_t> moves;
    std::vector<GamePosition> history;
    std::string reason;
    size_t humanLast = 0;
    // ReplayRecord sets the position after the moves, passes included, as the game would reach it.
    while (ReplayRecord(game, moves, history, reason) && !GameIsOver(game)) {
        if (game.Turn == computerTurn) {
            game.SearchDepth = game.RootDepth();
            moves.push_back(game.Search(1, game.SearchDepth, 1, kSearchLowest, kSearchHighest));
            continue;
        }
        const std::vector<int32_t> legal = test::LegalSquares(game);
        humanLast = moves.size();
        moves.push_back(legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)]);
    }
    if (!reason.empty() || game.Mode == 2) return false;
    const int32_t human = game.ComputerIsBlack == 1 ? kWhite : kBlack;
    if (game.CountDiscs(human) <= game.CountDiscs(-human)) return false;
    kept.assign(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(humanLast));
    last = moves[humanLast];
    return true;
}

// The plan of a seed's game that the human wins, unlocking a board, by the last move (by the computer's
// reply to it when byReply), checked by the game from its game file; none when the seed gives no such
// game.
Plan EasyWin(const Bytes& settings, uint32_t seed, bool byReply) {
    // 1. The game on the rules, and its file before the human's last move, as the game encodes it.
    Session start(settings, {});
    std::vector<int32_t> kept;
    int32_t last = -1;
    if (!RulesGame(start.Form(), seed, kept, last)) return {};
    StoredGame stored;
    stored.Mode = start.Form().Mode;
    stored.Difficulty = start.Form().Difficulty;
    stored.Arrangement = start.Form().Arrangement;
    stored.Board = start.Form().BoardType;
    stored.Moves = kept;
    stored.Played = kept.size();
    Plan plan;
    plan.GameFile = EncodeGameFile(stored);
    plan.MovesKept = kept.size();
    // 2. Resumed from that file, as the real window will play it; then the last move, on the square the
    //    rules game played.
    Session resumed(settings, plan.GameFile);
    plan.Presses = resumed.Resume();
    if (resumed.Form().Stage != 2 || resumed.Form().History.size() != kept.size()) return {};
    const int32_t unlockedBefore = resumed.Form().BoardsUnlocked;
    plan.Presses.push_back(resumed.Click(SquareCentre(last % 8), SquareCentre(last / 8)));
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
