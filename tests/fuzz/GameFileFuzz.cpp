// libFuzzer target: any bytes as the game file "olvend.game" and as a record pasted from the clipboard, and
// the same bytes as the choices of a long legal game kept in a game file, taken up and played on through
// the game. Neither reader may crash; what they take must be a game by the rules (every
// position holds its moves' discs, no side moves after the end) and must read back unchanged once
// written. Every game file taken is opened as the title's press opens it, and a game file adds one board
// at most to the settings. The game played on, against the computer at EASY, with the bytes pasted as a
// record in the middle of it when they say so, wins a board at most, and never for a pasted game; the
// board it wins is in the settings file, and a finished game is no longer kept unmarked. At the end of a
// run the count of inputs, of boards won and of records pasted is printed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "match/GameRecord.h"
#include "match/Settings.h"
#include "tests/fuzz/FilePlatform.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "game file fuzz: %s\n", what);
    std::abort();
}

int32_t Discs(const int32_t* board) {
    int32_t discs = 0;
    for (int32_t i = 0; i < 64; ++i) discs += board[i] != 0;
    return discs;
}

// The moves replayed by the rules: every position before a move and the end hold MoveCount + 4 discs.
void RequireLegalGame(olv::ComputerPlayer& game, const std::vector<int32_t>& moves) {
    std::vector<olv::GamePosition> history;
    std::string reason;
    if (!olv::ReplayRecord(game, moves, history, reason)) {
        Require(reason.rfind("ILLEGAL MOVE ", 0) == 0, "a refused record without its move's number");
        return;
    }
    Require(history.size() == moves.size(), "a position missing from the history");
    for (size_t i = 0; i < history.size(); ++i) {
        Require(history[i].MoveCount == static_cast<int32_t>(i), "a history position with a wrong count");
        Require(Discs(history[i].Board) == history[i].MoveCount + 4, "a history position with wrong discs");
    }
    Require(game.MoveCount == static_cast<int32_t>(moves.size()), "the end with a wrong count");
    Require(Discs(game.Board) == game.MoveCount + 4, "the end with wrong discs");
}

// A settings file of the defaults with `boards` boards won and the last of them chosen.
std::vector<uint8_t> SettingsWith(int32_t boards) {
    const int32_t values[7] = {0, 1, 0, 0, 0, boards, boards};
    std::vector<uint8_t> bytes;
    for (int32_t value : values) {
        for (int32_t b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
    }
    return bytes;
}

// The pictures a window draws from, in a fixed order.
std::vector<olv::Bitmap*> PicturesOf(olv::TForm1& form) {
    std::vector<olv::Bitmap*> pictures = {&form.TitleImage, &form.MenuImage, &form.BackBuffer, &form.Backdrop,
                                          &form.StoneStrip, &form.FontSheet, &form.LineStrip};
    for (olv::Bitmap& board : form.BoardImages) pictures.push_back(&board);
    return pictures;
}

// Plain pictures of the sizes the game draws from: opening a game draws and fades as on the window. Made
// once and lent to each run's window, since making them anew at each input would cost most of its time.
class LentPictures {
public:
    explicit LentPictures(olv::TForm1& form) : pictures_(PicturesOf(form)) {
        static std::vector<olv::Bitmap> kept = [] {
            std::vector<olv::Bitmap> made(12, olv::Bitmap(olv::kWindowSize, olv::kWindowSize));
            made[4] = olv::Bitmap(840, 40); // StoneStrip
            made[5] = olv::Bitmap(80, 200); // FontSheet
            made[6] = olv::Bitmap(252, 14); // LineStrip
            return made;
        }();
        kept_ = &kept;
        for (size_t i = 0; i < pictures_.size(); ++i) *pictures_[i] = std::move(kept[i]);
    }
    ~LentPictures() {
        for (size_t i = 0; i < pictures_.size(); ++i) (*kept_)[i] = std::move(*pictures_[i]);
    }
    LentPictures(const LentPictures&) = delete;
    LentPictures& operator=(const LentPictures&) = delete;

private:
    std::vector<olv::Bitmap*> pictures_;
    std::vector<olv::Bitmap>* kept_ = nullptr;
};

// What the runs reached, printed at the end of a run of the target.
struct Reached {
    long inputs = 0;
    long boardsWon = 0;
    long pasted = 0;
    ~Reached() {
        std::fprintf(stderr, "game file fuzz: %ld inputs, %ld boards won, %ld records pasted in a game\n",
                     inputs, boardsWon, pasted);
    }
};
Reached reached;

// The count of won boards in the settings file.
int32_t BoardsIn(const olv::FilePlatform& platform) {
    const auto found = platform.Files.find(olv::kSettingsFileName);
    return found == platform.Files.end() ? 0 : olv::UnpackSettings(found->second)[6];
}

// A start of the game with these files, then the title's first press, then what `then` does with the
// window; the settings' count of boards after. A game expected to open must open at the position it was
// kept at, its record whole.
int32_t StartAndPressTheTitle(olv::FilePlatform& platform, const olv::StoredGame* expected,
                              const std::function<void(olv::TForm1&)>& then = nullptr) {
    olv::TForm1 form(platform);
    const LentPictures pictures(form);
    form.LoadSettings();
    form.LoadStoredGame();
    form.SearchDepth = olv::DepthTable[form.Difficulty];
    const bool resumed = form.ResumeGame();
    Require(!resumed || form.Stage == 2 || form.Stage == -1, "a game opened on no game's screen");
    Require(form.BoardsUnlocked <= olv::kLastBoard, "more boards than there are");
    if (expected != nullptr) {
        Require(resumed, "a legal game file was not opened");
        Require(form.Moves == expected->Moves && form.History.size() == expected->Played &&
                    form.MoveCount == static_cast<int32_t>(expected->Played),
                "a game opened elsewhere than where it was kept");
        Require((form.Stage == -1) == (expected->Played == expected->Moves.size() && olv::GameIsOver(form)),
                "a game opened at its end without its result, or with a result before its end");
    }
    if (then) then(form);
    return BoardsIn(platform);
}

// The square centre of x + 8y in window pixels.
int32_t Centre(int32_t v) {
    return 40 + 40 * v;
}

// The moves played on at most: each costs the animations' frames, and the kept game's moves reach the end
// of the game themselves (its choices are the input's bytes).
constexpr size_t kPlayedOn = 4;

// The game taken up played on as a player plays it: the start message clicked away, then each byte from
// `from` on (round again from the first) a click on the legal square it picks, or, for a byte of 255, the
// bytes pasted as a record (Ctrl+V) once; to the game's end or kPlayedOn bytes. Then: a board at most was
// won, none by a pasted game, and the settings file holds what the window shows; a finished game is kept only
// marked won (its board counted at the next start).
void PlayOn(olv::TForm1& form, olv::FilePlatform& platform, const uint8_t* data, size_t size, size_t from,
            int32_t boards) {
    if (form.Stage != 2) return;
    if (form.AwaitFirstClick == 1) form.FormMouseDown(olv::MouseButton::Left, olv::ssLeft, 180, 180);
    bool pasted = false;
    for (size_t n = 0; size > 0 && n < kPlayedOn && form.Stage == 2; ++n) {
        const uint8_t byte = data[(from + n) % size];
        if (byte == 255 && !pasted) {
            pasted = true;
            ++reached.pasted;
            platform.Clipboard.assign(data, data + size);
            form.FormKeyDown({olv::KeyCode::Character, 'v', true});
            if (form.Stage == 2 && form.AwaitFirstClick == 1)
                form.FormMouseDown(olv::MouseButton::Left, olv::ssLeft, 180, 180);
            continue;
        }
        std::vector<int32_t> legal;
        for (int32_t square = 0; square < 64; ++square) {
            if (form.CanPlace(square % 8, square / 8)) legal.push_back(square);
        }
        if (legal.empty()) break;
        const int32_t square = legal[byte % legal.size()];
        form.FormMouseDown(olv::MouseButton::Left, olv::ssLeft, Centre(square % 8), Centre(square / 8));
    }
    const int32_t after = BoardsIn(platform);
    Require(after <= boards + 1 && form.BoardsUnlocked <= boards + 1, "a game won more than one board");
    Require(after == form.BoardsUnlocked, "a board shown won is not in the settings file");
    if (after > boards) {
        ++reached.boardsWon;
        Require(form.FromRecord == 0, "a pasted game won a board");
    }
    if (form.Stage == -1) {
        olv::StoredGame kept;
        std::string reason;
        const std::vector<uint8_t>& file = platform.Files[olv::kGameFileName];
        Require(file.empty() || (olv::DecodeGameFile(file, kept, reason) && kept.BoardWon == 1),
                "a finished game kept unmarked, to be played again");
    }
}

// The bytes as the choices of a game kept in a game file: its options and marks, then each move the
// legal square its byte picks, to the end of the game or of the bytes; the number played picked last.
olv::StoredGame ChosenGame(const uint8_t* data, size_t size, int32_t& boards) {
    auto next = [&](size_t i) -> uint32_t { return i < size ? data[i] : 0; };
    olv::StoredGame game;
    game.Mode = static_cast<int32_t>(next(0) % 3);
    // EASY, a search of one move: the game is played on to its end at every input.
    game.Difficulty = 0;
    game.Arrangement = static_cast<int32_t>(next(2) % 2);
    boards = static_cast<int32_t>(next(3) % 5);
    game.Board = static_cast<int32_t>(next(4) % (boards + 1));
    const uint32_t marks = next(5);
    game.BoardWon = static_cast<int32_t>(marks & 1);
    game.FromRecord = static_cast<int32_t>((marks >> 1) & 1);
    game.Redoing = static_cast<int32_t>((marks >> 2) & 1);
    game.BoardsBefore = game.BoardWon == 1 ? static_cast<int32_t>((marks >> 3) % 6) - 1 : -1;
    olv::GameCore position;
    position.Arrangement = game.Arrangement;
    position.ResetBoard();
    constexpr size_t kFirstMove = 7;
    for (size_t i = kFirstMove; i < size && !olv::GameIsOver(position); ++i) {
        std::vector<int32_t> legal;
        for (int32_t square = 0; square < 64; ++square) {
            if (position.CanPlace(square % 8, square / 8)) legal.push_back(square);
        }
        if (legal.empty()) { // a pass
            position.Turn ^= 1;
            continue;
        }
        const int32_t square = legal[data[i] % legal.size()];
        olv::MoveRecord record;
        olv::GameCore::InitMove(record, square % 8, square / 8);
        position.FlipAll(record);
        position.PutDisc(square % 8, square / 8);
        ++position.MoveCount;
        if (!position.SideCanMove()) position.Turn ^= 1;
        game.Moves.push_back(square);
    }
    game.Played = game.Moves.size() - std::min<size_t>(next(6) % 8, game.Moves.size());
    return game;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    ++reached.inputs;

    // 1. The game file as the game reads it at start-up and opens it at the title's first press: a line on
    //    stderr at most, never a crash.
    {
        olv::FilePlatform platform;
        platform.Files[olv::kGameFileName] = bytes;
        Require(StartAndPressTheTitle(platform, nullptr) <= 1, "a game file added more than one board");
    }

    // 2. A game file taken is written back the same, and its moves are a game by the rules or refused.
    olv::StoredGame game;
    std::string reason;
    if (olv::DecodeGameFile(bytes, game, reason)) {
        Require(game.Played <= game.Moves.size() && game.Moves.size() <= olv::kMostMoves,
                "a game file too long");
        olv::StoredGame again;
        Require(olv::DecodeGameFile(olv::EncodeGameFile(game), again, reason),
                "a written game file is refused");
        Require(again.Moves == game.Moves && again.Played == game.Played && again.Mode == game.Mode &&
                    again.Difficulty == game.Difficulty && again.Arrangement == game.Arrangement &&
                    again.Board == game.Board && again.BoardWon == game.BoardWon &&
                    again.FromRecord == game.FromRecord && again.Redoing == game.Redoing &&
                    again.BoardsBefore == game.BoardsBefore,
                "a game file came back changed");
        olv::ComputerPlayer player;
        player.Mode = game.Mode;
        player.Difficulty = game.Difficulty;
        player.Arrangement = game.Arrangement;
        player.ComputerIsBlack = game.Mode == 1 ? 1 : 0;
        RequireLegalGame(player, game.Moves);
    }

    // 3. The same bytes pasted as a record: at most 60 moves, read back the same from their notation, and a
    //    game by the rules from either arrangement or refused.
    std::vector<int32_t> moves;
    if (olv::ParseRecord(std::string(bytes.begin(), bytes.end()), moves, reason)) {
        Require(!moves.empty() && moves.size() <= olv::kMostMoves, "a record of no or too many moves");
        std::vector<int32_t> again;
        Require(olv::ParseRecord(olv::RecordText(moves, moves.size()), again, reason) && again == moves,
                "a record came back changed from its notation");
        for (int32_t arrangement : {0, 1}) {
            olv::ComputerPlayer player;
            player.Mode = 2;
            player.Arrangement = arrangement;
            RequireLegalGame(player, moves);
        }
    }

    // 4. The bytes as a long legal game kept in a game file, with any marks: always taken, opened at the
    //    title's press at the position it was kept at, and adding one board at most.
    int32_t boards = 0;
    const olv::StoredGame chosen = ChosenGame(data, size, boards);
    olv::FilePlatform platform;
    platform.Files[olv::kSettingsFileName] = SettingsWith(boards);
    platform.Files[olv::kGameFileName] = olv::EncodeGameFile(chosen);
    const bool mayAdd = chosen.BoardWon == 1 && chosen.BoardsBefore >= boards && chosen.FromRecord == 0 &&
                        chosen.Mode != 2 && chosen.Played == chosen.Moves.size();
    StartAndPressTheTitle(platform, &chosen, [&](olv::TForm1& form) {
        const int32_t atStart = BoardsIn(platform);
        Require(atStart == boards || (atStart == boards + 1 && mayAdd),
                "a game file added a board it had not won");
        PlayOn(form, platform, data, size, 7 + chosen.Moves.size(), atStart);
    });
    return 0;
}
