// The monkey: seeded random presses, pointer moves, keys and repaints through every stage of whole game
// windows on the recording platform, some of them delivered inside the computer's search, with the game's
// invariants and a replay of every game checked after every event.
//
// OLV_MONKEY_SEED=n runs seed n alone; OLV_MONKEY_EVENTS=n sets the events of each seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "tests/support/Board.h"
#include "tests/support/RecordingPlatform.h"
#include "tests/support/SettingsBytes.h"

namespace olv::test {
namespace {

// Eight seeds of 12,500 events: 100,000 events over some hundreds of games, in tests short enough to
// run side by side.
constexpr uint32_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int64_t kEventsPerSeed = 12'500;

int64_t EnvNumber(const char* name, int64_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && text[0] != '\0' ? std::strtoll(text, nullptr, 10) : otherwise;
}

std::vector<uint32_t> Seeds() {
    const int64_t chosen = EnvNumber("OLV_MONKEY_SEED", -1);
    if (chosen >= 0) return {static_cast<uint32_t>(chosen)};
    return {std::begin(kSeeds), std::end(kSeeds)};
}

enum class Kind { Press, Move, Paint, Key };

// Every key the game knows but Ctrl+V (a pasted game is no game the monkey played), and one it does not;
// letters and digits also name squares.
const KeyPress kKeys[] = {
    {KeyCode::Up},
    {KeyCode::Down},
    {KeyCode::Left},
    {KeyCode::Right},
    {KeyCode::Enter},
    {KeyCode::Space},
    {KeyCode::Escape},
    {KeyCode::Backspace},
    {KeyCode::Other},
    {KeyCode::Character, 'u'},
    {KeyCode::Character, 'q'},
    {KeyCode::Character, 'z', true},
    {KeyCode::Character, 'q', true},
    {KeyCode::Character, 'r'},
    {KeyCode::Character, 'y', true},
    {KeyCode::Character, 'z', true, true},
    {KeyCode::Character, 'c', true},
};

struct Event {
    Kind kind = Kind::Paint;
    MouseButton button = MouseButton::Left;
    ShiftState shift = 0;
    int32_t X = 0;
    int32_t Y = 0;
    KeyPress key;
    int32_t times = 1;     // a key held down: delivered again and again, as if its repeats came through
    bool inSearch = false; // queued, so the computer's search dispatches it
};

std::string KeyName(const KeyPress& key) {
    static const char* const kNames[] = {"Other", "Up",    "Down",   "Left",      "Right",
                                         "Enter", "Space", "Escape", "Backspace", "?"};
    std::string name =
        key.Code == KeyCode::Character ? std::string(1, key.Character) : kNames[static_cast<int>(key.Code)];
    return (key.Ctrl ? "Ctrl+" : "") + std::string(key.Shift ? "Shift+" : "") + name;
}

std::string Describe(const Event& e) {
    static const char* const kButtons[] = {"left", "right", "middle"};
    std::ostringstream text;
    if (e.kind == Kind::Press) {
        text << kButtons[static_cast<int>(e.button)] << " press" << (e.shift & ssLeft ? " (left held)" : "")
             << " at (" << e.X << ", " << e.Y << ")";
    } else if (e.kind == Kind::Move) {
        text << "pointer move to (" << e.X << ", " << e.Y << ")";
    } else if (e.kind == Kind::Key) {
        text << "key " << KeyName(e.key)
             << (e.times > 1 ? " held (" + std::to_string(e.times) + " times)" : "");
    } else {
        text << "repaint";
    }
    if (e.inSearch) text << ", queued for the search";
    return text.str();
}

// The review's exact bound in the monkey's windows. Its hundreds of reviews take every path of the review
// (exact verdicts, too early for one, a step that changes mid-solve) at 10 empty squares as at 20, in a
// millisecond each instead of a fifth of a second: at 20 the solver took over half of the monkey's time
// (seed 8: 8.1 s, at 10: 3.6 s). The solver's own tests abandon long solves.
constexpr int32_t kMonkeyExactEmpties = 10;

// A game window as the program creates it, on the recording platform, with the settings file the last
// window left behind.
struct Window {
    explicit Window(const std::map<std::string, std::vector<uint8_t>>& files) {
        platform.Files = files;
        form.Review.ExactEmptiesMost = kMonkeyExactEmpties;
        created = form.FormCreate();
    }
    RecordingPlatform platform;
    TForm1 form{platform};
    bool created = false;
};

class Monkey {
public:
    explicit Monkey(uint32_t seed) : seed_(seed), rng_(seed) {
        NewWindow({{kSettingsFileName, AnotherPlayersSettings()}});
    }

    // Runs `events` top-level events; returns the first broken invariant, or "".
    std::string Run(int64_t events) {
        for (event_ = 0; event_ < events && failure_.empty(); ++event_) Step();
        return failure_;
    }

    int64_t Delivered() const { return delivered_; }
    int32_t Games() const { return games_; }
    // Games started with each mode, difficulty, arrangement and board.
    int32_t Played(int32_t mode, int32_t difficulty, int32_t arrangement, int32_t board) const {
        return played_[mode][difficulty][arrangement][board];
    }
    int32_t Windows() const { return windows_; }

private:
    // 1. The next event, or a burst queued for the next search followed by a press that may start one;
    // 2. events the burst left in the queue reach the window afterwards, as the event loop delivers them;
    // 3. a close on the title ends the window, and the next one starts from the settings it saved.
    void Step() {
        if (Chance(12) && w_->form.Stage == 2) {
            const int32_t n = Int(1, 3);
            for (int32_t k = 0; k < n; ++k) {
                Event e = NextEvent();
                e.inSearch = true;
                const auto deliver = [this, e](WindowEvents&) { Deliver(e); };
                if (e.kind == Kind::Key) {
                    // As the platform queues keys: a wait drops them.
                    w_->platform.Pending.push_back({false, deliver, true});
                } else if (e.kind == Kind::Paint) {
                    w_->platform.QueueOther(deliver);
                } else {
                    w_->platform.QueueMouse(deliver);
                }
            }
            Deliver(NextPress());
        } else {
            Deliver(NextEvent());
        }
        while (!w_->platform.Pending.empty() && failure_.empty()) {
            const RecordingPlatform::Queued queued = std::move(w_->platform.Pending.front());
            w_->platform.Pending.pop_front();
            queued.deliver(w_->form);
        }
        if (w_->platform.Closed && failure_.empty()) CloseWindow();
    }

    void Deliver(Event e) {
        if (!failure_.empty()) return;
        const bool nested = inEvent_;
        e.inSearch = nested;
        inEvent_ = true;
        recent_.push_back(e);
        if (recent_.size() > 6) recent_.pop_front();
        ++delivered_;
        TForm1& form = w_->form;
        switch (e.kind) {
        case Kind::Press:
            form.FormMouseDown(e.button, e.shift, e.X, e.Y);
            break;
        case Kind::Move:
            form.FormMouseMove(e.shift, e.X, e.Y);
            break;
        case Kind::Paint:
            form.FormPaint();
            break;
        case Kind::Key:
            for (int32_t k = 0; k < e.times; ++k) form.FormKeyDown(e.key);
            break;
        }
        inEvent_ = nested;
        // Log entries are not needed and would pile up over thousands of events.
        if (!nested) w_->platform.ClearLog();
        const std::string broken = Check(nested);
        if (!broken.empty()) Fail(e, broken);
    }

    void Fail(const Event& e, const std::string& broken) {
        std::ostringstream text;
        text << "seed " << seed_ << ", event " << event_ << " (" << Describe(e) << "), window " << windows_
             << ": " << broken << "\n  the events before it, oldest first:";
        for (size_t k = 0; k + 1 < recent_.size(); ++k) text << "\n    " << Describe(recent_[k]);
        text << "\n  rerun with OLV_MONKEY_SEED=" << seed_;
        failure_ = text.str();
    }

    // The invariants of the game state after an event; inside the search, those that hold while it runs.
    std::string Check(bool inSearch) {
        const TForm1& f = w_->form;
        int32_t discs = 0;
        for (int32_t square : f.Board) {
            if (square < -1 || square > 1) return "a square holds " + std::to_string(square);
            discs += square != 0;
        }
        if (f.Stage < -1 || f.Stage > 2) return "Stage is " + std::to_string(f.Stage);
        if ((f.Stage == 2 || f.Stage == -1) && discs != f.MoveCount + 4)
            return std::to_string(discs) + " discs after " + std::to_string(f.MoveCount) + " moves";
        if ((f.BlackLastX == -1) != (f.BlackLastY == -1) || (f.WhiteLastX == -1) != (f.WhiteLastY == -1))
            return "a last-move pair is half written";
        for (int32_t v : {f.BlackLastX, f.BlackLastY, f.WhiteLastX, f.WhiteLastY}) {
            if (v < -1 || v > 7) return "a last move lies off the board: " + std::to_string(v);
        }
        if (std::string options = CheckOptions(f); !options.empty()) return options;
        if (f.Busy > 1 || f.AnimateFlips > 1 || f.AwaitFirstClick > 1 || f.Turn > 1 || f.ComputerIsBlack > 1)
            return "a flag holds neither 0 nor 1";
        if (std::string keys = CheckKeys(f, inSearch); !keys.empty()) return keys;
        if (std::string flags = inSearch ? CheckInSearch(f) : CheckBetween(f); !flags.empty()) return flags;
        return CheckReplay(f, inSearch);
    }

    static std::string CheckOptions(const TForm1& f) {
        const bool inRange = f.Mode >= 0 && f.Mode <= 2 && f.Difficulty >= 0 && f.Difficulty <= 2 &&
                             f.Genealogy >= 0 && f.Genealogy <= 1 && f.SearchHints >= 0 &&
                             f.SearchHints <= 1 && f.Arrangement >= 0 && f.Arrangement <= 1 &&
                             f.BoardType >= 0 && f.BoardType <= f.BoardsUnlocked && f.BoardsUnlocked <= 4;
        if (!inRange) return "an option is out of its range";
        const bool depthKnown =
            std::find(std::begin(DepthTable), std::end(DepthTable), f.SearchDepth) != std::end(DepthTable);
        return depthKnown ? "" : "SearchDepth is " + std::to_string(f.SearchDepth);
    }

    // What only the keys set stays on the board and in the menu's lines; keys typed during the hint wait
    // only while it is searched.
    static std::string CheckKeys(const TForm1& f, bool inSearch) {
        if ((f.CursorX == -1) != (f.CursorY == -1) || f.CursorX < -1 || f.CursorX > 7 || f.CursorY < -1 ||
            f.CursorY > 7)
            return "the keyboard cursor is at (" + std::to_string(f.CursorX) + ", " +
                   std::to_string(f.CursorY) + ")";
        if (f.HintSquare < -1 || f.HintSquare > 63)
            return "the hint marks square " + std::to_string(f.HintSquare);
        if (f.TypedColumn < -1 || f.TypedColumn > 7)
            return "the typed column is " + std::to_string(f.TypedColumn);
        if (f.KeyLine < -1 || f.KeyLine > 6 || f.LitLine < -1 || f.LitLine > 6)
            return "a menu line off the menu";
        if (!inSearch && (f.HoldingKeys || !f.HeldKeys.empty())) return "keys are held after the hint";
        return "";
    }

    // While the search runs a game is in progress, a move is being processed and the first click is
    // behind: every press on the board is ignored and the close box is frame.
    static std::string CheckInSearch(const TForm1& f) {
        if (f.Stage != 2 || f.Busy != 1 || f.AwaitFirstClick != 0)
            return "inside the search Stage " + std::to_string(f.Stage) + ", Busy " + std::to_string(f.Busy) +
                   ", AwaitFirstClick " + std::to_string(f.AwaitFirstClick);
        if (f.AnimateFlips != 0) return "AnimateFlips is set while the computer searches";
        return "";
    }

    // Between events nothing is being processed: only a game the computer opens waits with Busy set.
    static std::string CheckBetween(const TForm1& f) {
        if (f.AnimateFlips != 0) return "AnimateFlips is left set";
        // A new game in mode 1, or a game resumed or pasted with the computer to move.
        const bool computerOpens = f.Stage == 2 && f.AwaitFirstClick == 1 && f.ComputerToMove();
        if (f.Busy != (computerOpens ? 1 : 0)) return "Busy is left at " + std::to_string(f.Busy);
        if (f.AwaitFirstClick == 1 && f.Stage != 2) return "AwaitFirstClick is set outside a game";
        if (f.Stage == 2 && f.AwaitFirstClick == 0) {
            if (!f.SideCanMove()) return "the game waits for a side that cannot move";
            if (f.Mode != 2 && f.Turn != (f.ComputerIsBlack == 1 ? 1 : 0))
                return "the game waits for the computer";
        }
        return "";
    }

    // The game on the window must be one that the moves it made produce: the same board, move count,
    // last moves and side to move. Searches and hint counts that did not put Board or Turn back show here.
    std::string CheckReplay(const TForm1& f, bool inSearch) {
        if (f.Stage != 2 && f.Stage != -1) {
            inGame_ = false;
            return "";
        }
        if (!inGame_) {
            inGame_ = true;
            ++games_;
            ++played_[f.Mode][f.Difficulty][f.Arrangement][f.BoardType];
            shadow_ = GameCore();
            shadow_.Arrangement = f.Arrangement;
            shadow_.ResetBoard();
            shadows_.assign(1, shadow_);
            // A game resumed from the game file opens with its moves played: the shadow plays its record by
            // the rules, each position one a take back may return to.
            for (size_t k = 0; k < f.History.size() && k < f.Moves.size(); ++k) {
                if (!SideCanMoveByRule(shadow_)) shadow_.Turn ^= 1;
                const int32_t x = f.Moves[k] % 8;
                const int32_t y = f.Moves[k] / 8;
                if (!CanPlaceByRule(shadow_, x, y))
                    return "the record of the game opened holds an illegal move";
                PlayByRule(shadow_, x, y);
                shadows_.push_back(shadow_);
            }
        }
        // A take back puts back a position the game had: the shadow goes back with it.
        if (f.CountDiscs(kBlack) + f.CountDiscs(kWhite) <
            shadow_.CountDiscs(kBlack) + shadow_.CountDiscs(kWhite)) {
            const auto had = std::find_if(shadows_.rbegin(), shadows_.rend(), [&f](const GameCore& g) {
                return std::equal(g.Board, g.Board + 64, f.Board) && g.MoveCount == f.MoveCount &&
                       g.BlackLastX == f.BlackLastX && g.BlackLastY == f.BlackLastY &&
                       g.WhiteLastX == f.WhiteLastX && g.WhiteLastY == f.WhiteLastY;
            });
            if (had == shadows_.rend()) return "a take back put back a position this game never had";
            shadow_ = *had;
            shadows_.erase(had.base(), shadows_.end());
        }
        std::vector<int32_t> filled;
        for (int32_t i = 0; i < 64; ++i) {
            if (shadow_.Board[i] != 0 && f.Board[i] == 0) return "a disc vanished from the board";
            if (shadow_.Board[i] == 0 && f.Board[i] != 0) filled.push_back(i);
        }
        if (!ReplayByRule(shadow_, f, filled)) return "no sequence of legal moves leads to the board shown";
        if (!filled.empty()) shadows_.push_back(shadow_);
        if (shadow_.MoveCount != f.MoveCount)
            return "MoveCount " + std::to_string(f.MoveCount) + " after " +
                   std::to_string(shadow_.MoveCount) + " moves";
        if (f.Stage == 2) {
            GameCore toMove = shadow_;
            if (!toMove.SideCanMove()) toMove.Turn ^= 1; // a pass
            const bool expectTurn = inSearch || f.AwaitFirstClick == 0;
            if (expectTurn && toMove.Turn != f.Turn) return "Turn is not the side to move of the game played";
        }
        return "";
    }

    Event NextEvent() {
        const int32_t r = Int(0, 99);
        if (r < 50) return NextPress();
        if (r < 68) return NextKey();
        Event e;
        if (r < 90) {
            e.kind = Kind::Move;
            const bool overMenu = Chance(60);
            e.X = overMenu ? Int(35, 325) : Int(-50, 410);
            e.Y = overMenu ? Int(125, 235) : Int(-50, 410);
            e.shift = Chance(20) ? ssLeft : 0;
        }
        return e;
    }

    // Presses anywhere, most where they do something: the board's squares (often a legal one, so that
    // games advance), the menu lines, the close box and the frame.
    Event NextPress() {
        const TForm1& f = w_->form;
        Event e;
        e.kind = Kind::Press;
        const int32_t b = Int(0, 99);
        e.button = b < 70 ? MouseButton::Left : b < 85 ? MouseButton::Right : MouseButton::Middle;
        e.shift = e.button == MouseButton::Left ? (Chance(90) ? ssLeft : 0) : (Chance(20) ? ssLeft : 0);
        const int32_t r = Int(0, 99);
        if (f.Stage == 2 && f.AwaitFirstClick == 0 && f.Busy == 0 && r < 60 && PickLegal(e)) return e;
        if (r < 30) {
            e.X = Int(20, 339);
            e.Y = Int(20, 339);
        } else if (r < 50) {
            e.X = Int(35, 325);
            e.Y = Int(125, 235);
            AvoidTooManyHardGames(e);
        } else if (r < 60) {
            e.X = Int(342, 356);
            e.Y = Int(4, 18);
        } else if (r < 70) {
            const int32_t edge = Int(0, 3);
            const int32_t along = Int(0, 359);
            const int32_t across = Chance(50) ? Int(0, 20) : Int(340, 360);
            e.X = edge < 2 ? across : along;
            e.Y = edge < 2 ? along : across;
        } else {
            e.X = Int(-50, 410);
            e.Y = Int(-50, 410);
        }
        return e;
    }

    // Keys of every kind, most of them a square's letter or digit so that typed moves happen; now and
    // then one held down.
    Event NextKey() {
        Event e;
        e.kind = Kind::Key;
        const int32_t r = Int(0, 99);
        if (r < 40) {
            e.key = {KeyCode::Character, static_cast<char>(r < 20 ? 'a' + Int(0, 7) : '1' + Int(0, 7))};
        } else {
            e.key = kKeys[static_cast<size_t>(Int(0, static_cast<int32_t>(std::size(kKeys)) - 1))];
        }
        e.times = Chance(10) ? Int(2, 6) : 1;
        AvoidTooManyHardGames(e);
        return e;
    }

    bool PickLegal(Event& e) {
        const std::vector<int32_t> legal = LegalSquares(w_->form);
        if (legal.empty()) return false;
        const int32_t i = legal[static_cast<size_t>(Int(0, static_cast<int32_t>(legal.size()) - 1))];
        e.X = 20 + 40 * (i % 8) + Int(0, 39);
        e.Y = 20 + 40 * (i / 8) + Int(0, 39);
        return true;
    }

    // A game at HARD searches 12 plies from move 48, which costs as much as hundreds of other games: one
    // START in twenty at HARD keeps the run short. The other presses step DIFFICULTY LEVEL to EASY.
    void AvoidTooManyHardGames(Event& e) {
        const TForm1& f = w_->form;
        if (f.Stage != 1 || f.Difficulty != 2 || Chance(5)) return;
        const bool onStart = e.X > 40 && e.X < 320 && e.Y > 218 && e.Y < 232;
        if (e.kind == Kind::Press && onStart) e.Y = 150;
        const bool choose =
            e.key.Code == KeyCode::Enter || e.key.Code == KeyCode::Space || e.key.Code == KeyCode::Right;
        if (e.kind == Kind::Key && choose && f.LitLine == 6) e.key = {KeyCode::Up};
    }

    // FormDestroy saves; the next window must start with exactly those settings. Now and then the file is
    // damaged in between, which must only bring the options back into their ranges, or replaced by the
    // valid file of another player, who may have won every board.
    void CloseWindow() {
        TForm1& old = w_->form;
        const GameCore saved = old;
        old.FormDestroy();
        auto files = w_->platform.Files;
        const int32_t r = Int(0, 99);
        const bool replaced = r < 40;
        if (r < 10) {
            std::vector<uint8_t> bytes(static_cast<size_t>(Int(0, 40)));
            for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(Int(0, 255));
            files[kSettingsFileName] = bytes;
        } else if (replaced) {
            files[kSettingsFileName] = AnotherPlayersSettings();
        }
        NewWindow(files);
        const TForm1& f = w_->form;
        const bool same = f.Mode == saved.Mode && f.Difficulty == saved.Difficulty &&
                          f.Genealogy == saved.Genealogy && f.SearchHints == saved.SearchHints &&
                          f.Arrangement == saved.Arrangement && f.BoardType == saved.BoardType &&
                          f.BoardsUnlocked == saved.BoardsUnlocked;
        if (!replaced && !same && failure_.empty()) Fail(recent_.back(), "the next window lost settings");
    }

    // Valid options, HARD as rare as at START.
    std::vector<uint8_t> AnotherPlayersSettings() {
        const int32_t unlocked = Int(0, 4);
        return SettingsFile({Int(0, 2), Chance(5) ? 2 : Int(0, 1), Int(0, 1), Int(0, 1), Int(0, 1),
                             Int(0, unlocked), unlocked});
    }

    void NewWindow(const std::map<std::string, std::vector<uint8_t>>& files) {
        w_.reset(); // one window at a time: the platform holds its event sink
        w_ = std::make_unique<Window>(files);
        ++windows_;
        inGame_ = false;
        if (!w_->created) failure_ = "seed " + std::to_string(seed_) + ": a window could not be created";
        const std::string broken = Check(false);
        if (!broken.empty() && failure_.empty()) failure_ = "a new window: " + broken;
    }

    int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng_); }
    bool Chance(int32_t percent) { return Int(0, 99) < percent; }

    uint32_t seed_;
    std::mt19937 rng_;
    std::unique_ptr<Window> w_;
    int64_t event_ = 0;
    int64_t delivered_ = 0;
    int32_t games_ = 0;
    int32_t played_[3][3][2][5] = {};
    int32_t windows_ = 0;
    bool inEvent_ = false;
    bool inGame_ = false;
    GameCore shadow_;
    std::vector<GameCore> shadows_; // the positions of the game in progress seen so far, for take backs
    std::deque<Event> recent_;
    std::string failure_;
};

class MonkeyTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MonkeyTest, InvariantsHoldAfterEveryEvent) {
    Monkey monkey(GetParam());
    const std::string failure = monkey.Run(EnvNumber("OLV_MONKEY_EVENTS", kEventsPerSeed));
    if (!failure.empty()) ADD_FAILURE() << failure;

    // The games covered every mode, difficulty and arrangement, and most boards.
    int32_t modes[3] = {}, difficulties[3] = {}, arrangements[2] = {}, boards[5] = {};
    for (int32_t m = 0; m < 3; ++m)
        for (int32_t d = 0; d < 3; ++d)
            for (int32_t a = 0; a < 2; ++a)
                for (int32_t b = 0; b < 5; ++b) {
                    const int32_t n = monkey.Played(m, d, a, b);
                    modes[m] += n;
                    difficulties[d] += n;
                    arrangements[a] += n;
                    boards[b] += n;
                }
    std::printf("seed %u: %lld events, %d windows, %d games: modes %d/%d/%d, EASY/MEDIUM/HARD %d/%d/%d, "
                "CROSS/PARALLEL %d/%d, boards %d/%d/%d/%d/%d\n",
                GetParam(), static_cast<long long>(monkey.Delivered()), monkey.Windows(), monkey.Games(),
                modes[0], modes[1], modes[2], difficulties[0], difficulties[1], difficulties[2],
                arrangements[0], arrangements[1], boards[0], boards[1], boards[2], boards[3], boards[4]);
    for (int32_t n : {modes[0], modes[1], modes[2], difficulties[0], difficulties[1], difficulties[2],
                      arrangements[0], arrangements[1]})
        EXPECT_GT(n, 0) << "a kind of game was never played";
    // The boards past the first need won boards; over the eight seeds each is played.
    EXPECT_GE(std::count_if(std::begin(boards), std::end(boards), [](int32_t n) { return n > 0; }), 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::ValuesIn(Seeds()));

} // namespace
} // namespace olv::test
