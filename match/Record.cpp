// The record of the game in progress: redo along it, copy and paste it, and the game file that keeps it
// from one run of the program to the next, owned by one running copy of the game at a time.
#include <cassert>
#include <cstdio>

#include "app/Unit1.h"
#include "app/platform/Translation.h"
#include "match/Words.h"
#include "render/RenderShared.h"

namespace olv {
namespace {

StoredGame StoredOf(const TForm1& form, bool redoing, int32_t boardsBefore) {
    StoredGame game;
    game.Mode = form.Mode;
    game.Difficulty = form.Difficulty;
    game.Arrangement = form.Arrangement;
    game.Board = form.PlayedBoard;
    game.BoardWon = form.BoardWon;
    game.Moves = form.Moves;
    game.Played = form.History.size();
    game.FromRecord = form.FromRecord;
    game.Redoing = redoing ? 1 : 0;
    game.BoardsBefore = form.BoardWon == 1 ? boardsBefore : -1;
    return game;
}

// Whether the record can be played by the rules from the arrangement's start, as a game of that mode and
// strength; the reason when not. probe is left at the record's end.
bool Playable(int32_t mode, int32_t difficulty, int32_t arrangement, const std::vector<int32_t>& moves,
              std::string& reason, ComputerPlayer& probe) {
    probe.Mode = mode;
    probe.Difficulty = difficulty;
    probe.Arrangement = arrangement;
    probe.ComputerIsBlack = mode == 1 ? 1 : 0;
    std::vector<GamePosition> history;
    return ReplayRecord(probe, moves, history, reason);
}

bool Playable(int32_t mode, int32_t difficulty, int32_t arrangement, const std::vector<int32_t>& moves,
              std::string& reason) {
    ComputerPlayer probe;
    return Playable(mode, difficulty, arrangement, moves, reason, probe);
}

// Whether the game ended with the human ahead of the computer, as CheckGameOver counts it.
bool HumanBeatComputer(const GameCore& game) {
    const int32_t playerColour = game.ComputerIsBlack == 1 ? kWhite : kBlack;
    return game.Mode != 2 && GameIsOver(game) && game.CountDiscs(playerColour) > (game.MoveCount + 4) / 2.0;
}

// A short message over the screen for 2 s; then the screen as it was.
void ShowRecordMessage(TForm1& form, const std::string& text) {
    const Bitmap frame = form.BackBuffer;
    const Bitmap backdrop = form.Backdrop;
    form.ShowTimedMessage(text);
    form.BackBuffer = frame;
    form.Backdrop = backdrop;
    form.Present();
}

} // namespace

void TForm1::NoteMove(int32_t square) {
    const size_t index = History.size() - 1; // PlayMove has kept the position before the move
    assert(index <= Moves.size());
    if (index < Moves.size() && Moves[index] == square) return;
    Moves.resize(index);
    Moves.push_back(square);
}

bool TForm1::RecordedReply(int32_t& result) {
    if (!redoing_ || History.size() >= Moves.size()) return false;
    result = Moves[History.size()];
    assert(CanPlace(result % 8, result / 8));
    return true;
}

void TForm1::Redo() {
    // As a take back: only when a human is to move; nothing when no move was taken back.
    if (Stage != 2 || Busy != 0 || AwaitFirstClick != 0) return;
    if (History.size() >= Moves.size()) {
        Say(NothingToRedoWords(), Importance::Answer);
        return;
    }
    // The next move is played as a click on its square plays it, with its sounds, animations and marks;
    // against the computer its recorded reply follows instead of a new search.
    const int32_t square = Moves[History.size()];
    redoing_ = true;
    BoardClick(SquareCentre(square % 8), SquareCentre(square / 8));
    redoing_ = false;
}

std::string TForm1::RecordSoFar() const {
    if (Stage != 2 && Stage != -1) return "";
    return RecordText(Moves, History.size());
}

void TForm1::CopyRecord() {
    const std::string record = RecordSoFar();
    if (!record.empty()) platform().SetClipboardText(record);
    Say(RecordCopiedWords(record.empty() ? 0 : History.size()), Importance::Answer);
}

void TForm1::PasteRecord() {
    // 1. The clipboard's text, read no further than a record can reach, checked against the rules.
    const std::string text = platform().ClipboardText(kRecordTextLimit + 1);
    std::vector<int32_t> moves;
    std::string reason;
    if (!ParseRecord(text, moves, reason) || !Playable(Mode, Difficulty, Arrangement, moves, reason)) {
        Say(PasteRefusedWords(reason), Importance::Answer);
        ShowRecordMessage(*this, reason);
        return;
    }
    // 2. A game of the current mode and strength at the record's end, with all of it to take back. It was
    //    not played here: it wins no board, however it goes on or ends. A game already over shows its
    //    result at once.
    OpenGame(Mode == 1 ? 1 : 0, BoardType, &moves, moves.size());
    FromRecord = 1;
    if (AwaitFirstClick == 0) {
        CheckGameOver();
        Busy = 0;
        return;
    }
    Busy = ComputerToMove() ? 1 : 0;
    StoreGame();
}

bool TForm1::OwnGameFile() {
    if (gameFileOwned_) return true;
    std::string error;
    switch (platform().TryLockFile(kGameFileName, error)) {
    case LockTry::Taken:
        break;
    case LockTry::HeldElsewhere:
        return false; // a copy running in this folder plays it
    case LockTry::Failed:
        // A folder where the lock cannot be made: the game is kept as before there were locks.
        std::fprintf(stderr, "%s\n",
                     // TRANSLATORS: %1$s is the game file's name, %2$s why its lock could not be taken.
                     Format(_("Olvendra: the game in \"%1$s\" is kept without its lock (%2$s)."),
                            {kGameFileName, error})
                         .c_str());
        break;
    }
    gameFileOwned_ = true;
    return true;
}

bool TForm1::WonBoardStored() {
    if (!boardUnsaved_) return true;
    // Tried again at each write of the game file, but never inside a save of the settings themselves.
    return !savingSettings_ && WriteSettings(nullptr).empty();
}

void TForm1::KeepGame(const StoredGame& game) {
    if (!WonBoardStored()) return;
    if (!gameFileOwned_) {
        // Told once: the game file holds the game of another copy, running, which it must find there.
        if (!notKeptTold_) {
            notKeptTold_ = true;
            std::fprintf(
                stderr, "%s\n",
                // TRANSLATORS: %1$s is the game file's name.
                Format(_("Olvendra: another copy of the game running in this folder keeps its game in "
                         "\"%1$s\"; the games of this copy are not kept."),
                       {kGameFileName})
                    .c_str());
        }
        return;
    }
    const std::string error = platform().WriteFile(kGameFileName, EncodeGameFile(game));
    gameFileHolds_ = true;
    if (error.empty()) {
        gameStoreFailed_ = false;
        return;
    }
    // Told once until a store succeeds again: a line at every move would drown the terminal.
    if (gameStoreFailed_) return;
    gameStoreFailed_ = true;
    std::fprintf(
        stderr, "%s\n",
        // TRANSLATORS: %1$s is the game file's name, %2$s the system's reason.
        Format(_("Olvendra: the game could not be kept in \"%1$s\" (%2$s); trying again at each move."),
               {kGameFileName, error})
            .c_str());
}

void TForm1::StoreGame() {
    if (Stage != 2) return;
    KeepGame(StoredOf(*this, redoing_, boardsBefore_));
}

void TForm1::ForgetGame() {
    // An empty file holds no game; a game file that was never written stays as it is, and so does the
    // game file of another copy. The game that won a board not yet stored stays until it is.
    if (!gameFileHolds_ || !WonBoardStored()) return;
    const std::string error = platform().WriteFile(kGameFileName, {});
    if (!error.empty()) {
        std::fprintf(
            stderr, "%s\n",
            // TRANSLATORS: a finished game could not be removed from its file (%1$s); %2$s is the system's
            // reason.
            Format(_("Olvendra: the game in \"%1$s\" could not be forgotten (%2$s)."), {kGameFileName, error})
                .c_str());
        return;
    }
    gameFileHolds_ = false;
}

// A board is counted once, however the program ends. When a game wins one, the writes come in this order:
// 1. The move that ends the game is not kept by itself (PlayMove): until 2 the game file holds the
//    position before it. A kill here resumes that position, and the board is won when the move is
//    played again.
// 2. Under the settings file's lock, once its count F of won boards is read: the game file, at the
//    game's end, marked won and added to F ("boards-before F").
// 3. The settings file, the board added to F by the merge; then the lock is given up.
// 4. The game forgotten (CheckGameOver); nothing of it is resumed.
// A kill between 2 and 3 leaves a game marked won whose board the settings file may lack: the next start
// finds the file's count at F or below and adds the board by 2 and 3 again (CountStoredBoard). From 3 on
// the count is above F for good (a save keeps the higher count; no copy lowers it), and nothing is added
// again, at the next start or when the game is taken back from its result and won again (BoardWon). Only
// the copy that holds the game file's lock reads it, so no two copies add the same board. What cannot be
// told apart: another copy winning a board of its own between a kill in 2..3 and the next start makes the
// count pass F; this board is then lost, never counted twice. (A settings file removed or damaged since
// reads as fewer boards: the board is then added to what is left.)
// When 3 fails (a full disk: 2 most likely failed too, while the empty file of 4 would still be written),
// the game file is not written again until a save of the settings succeeds (WonBoardStored), so that 4
// waits for it: a kill meanwhile resumes the game before its last move, or counts it marked won. The first
// save that succeeds stores the board and then forgets the finished game, or keeps the game in progress.
void TForm1::SaveWonBoard() {
    assert(BoardWon == 1);
    const bool saved = SaveChangedSettings([this](int32_t fileBoards) {
        boardsBefore_ = fileBoards;
        StoreGame();
        return true;
    });
    if (!saved) boardUnsaved_ = true;
}

void TForm1::CountStoredBoard() {
    // 1. Only a game marked won at its end, the human ahead of the computer by the rules: a game file
    //    made by hand to say so describes a game won here, and gets its one board.
    StoredGame& game = storedGame_;
    if (game.BoardWon != 1 || game.BoardsBefore < 0 || game.FromRecord == 1 ||
        game.Played != game.Moves.size())
        return;
    ComputerPlayer end;
    std::string reason;
    if (!Playable(game.Mode, game.Difficulty, game.Arrangement, game.Moves, reason, end) ||
        !HumanBeatComputer(end)) {
        return;
    }
    // 2. Under the settings file's lock, only while its count is still no higher than the one the game
    //    file names; then as SaveWonBoard, marked with the count it is added to now. This copy's own
    //    count may be older than the file's (another copy saved since): the file's decides.
    SaveChangedSettings([this, &game](int32_t fileBoards) {
        if (fileBoards < 0 || fileBoards > game.BoardsBefore || fileBoards >= kLastBoard ||
            BoardsUnlocked >= kLastBoard) {
            return false;
        }
        // Added to the file's count by the merge, as a board won now; the newest is chosen.
        ++BoardsUnlocked;
        BoardType = BoardsUnlocked;
        game.BoardsBefore = fileBoards;
        KeepGame(game);
        return true;
    });
}

void TForm1::LoadStoredGame() {
    resumable_ = false;
    if (!OwnGameFile()) return;
    std::vector<uint8_t> bytes;
    std::string error;
    // One byte past the largest game file tells a huge file from a whole one without reading it all.
    switch (platform().ReadFile(kGameFileName, kGameFileLimit + 1, bytes, error)) {
    case FileRead::Missing:
        return;
    case FileRead::Failed:
        std::fprintf(stderr, "%s\n",
                     // TRANSLATORS: %1$s is the game file's name, %2$s the system's reason.
                     Format(_("Olvendra: cannot read the game file \"%1$s\" (%2$s); no game to resume."),
                            {kGameFileName, error})
                         .c_str());
        return;
    case FileRead::Read:
        break;
    }
    if (bytes.empty()) return; // no game in progress
    gameFileHolds_ = true;
    StoredGame game;
    std::string reason;
    if (bytes.size() > kGameFileLimit) {
        // TRANSLATORS: why the game file is ignored.
        reason = _("it is too large");
    } else if (DecodeGameFile(bytes, game, reason)) {
        // A board not won in this place is not played on; the moves must be the rules' own.
        if (game.Board > BoardsUnlocked) {
            // TRANSLATORS: why the game file is ignored: its board picture was never won here.
            reason = _("its board is not won");
        } else if (!Playable(game.Mode, game.Difficulty, game.Arrangement, game.Moves, reason)) {
            // TRANSLATORS: why the game file is ignored: move number %1$d of its game breaks the rules.
            reason = Format(_("its move %1$d is not legal"), {reason.substr(reason.rfind(' ') + 1)});
        }
    }
    if (!reason.empty()) {
        std::fprintf(
            stderr, "%s\n",
            // TRANSLATORS: %1$s is the game file's name, %2$s why it is ignored.
            Format(_("Olvendra: the game file \"%1$s\" is ignored: %2$s."), {kGameFileName, reason}).c_str());
        return;
    }
    storedGame_ = game;
    resumable_ = true;
    CountStoredBoard();
}

bool TForm1::ResumeGame() {
    // A copy that found another running copy's game may own the game file by now: that copy has ended.
    if (!gameFileOwned_) LoadStoredGame();
    if (!resumable_) return false;
    resumable_ = false;
    // The game's own mode, strength and arrangement, as when it was left.
    Mode = storedGame_.Mode;
    Difficulty = storedGame_.Difficulty;
    Arrangement = storedGame_.Arrangement;
    OpenGame(Mode == 1 ? 1 : 0, storedGame_.Board, &storedGame_.Moves, storedGame_.Played);
    BoardWon = static_cast<uint8_t>(storedGame_.BoardWon);
    FromRecord = static_cast<uint8_t>(storedGame_.FromRecord);
    boardsBefore_ = storedGame_.BoardsBefore;
    if (AwaitFirstClick == 0) {
        // Left at its very end: the result is shown again, as a pasted finished game shows it. Whatever it
        // won was counted at its end or at this start; it is never scored again.
        BoardWon = 1;
        CheckGameOver();
        Busy = 0;
        return true;
    }
    // Kept in the middle of a redo with the computer to move: the first click plays its recorded reply.
    redoing_ = storedGame_.Redoing == 1 && ComputerToMove();
    Busy = ComputerToMove() ? 1 : 0;
    return true;
}

} // namespace olv
