// The game window: every field of the game and every operation of the game as its methods.
// The members are defined in the folder of their subsystem: the rules in core/, the computer player in
// ai/, drawing in render/, turns and settings in match/, screens and the menu in ui/, start-up in app/.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ai/ComputerPlayer.h"
#include "ai/GameReview.h"
#include "app/platform/Bitmap.h"
#include "app/platform/Platform.h"
#include "match/GameRecord.h"
#include "match/Words.h"

namespace olv {

// Where DrawSprite draws: into the composed frame, or straight onto the window.
enum class Canvas { BackBuffer, Window };

// The board pictures, entry i for BoardType i.
constexpr const char* BoardResourceNames[5] = {"BOARD01", "BOARD02", "BOARD03", "BOARD04", "BOARD05"};

constexpr const char* kSettingsFileName = "olvend.dat";
// Whether the game speaks: one byte, 1 or 0, in a file of its own so that olvend.dat keeps its format.
constexpr const char* kSpeechFileName = "olvend-speech.dat";

// Thrown out of the computer's search once the program is asked to end: its answer would never be seen,
// and a deep search would hold the end up. ComputerTurn catches it and plays no reply.
struct SearchAbandoned {};

// The search asks the platform to dispatch at every 1024th node; 1024 nodes take some tens of
// microseconds, far below the 2 ms between dispatches.
constexpr uint32_t kSearchNodesPerAsk = 1024;

class TForm1 : public ComputerPlayer, public WindowEvents {
public:
    explicit TForm1(Platform& platform);
    // Declared first and defined in app/, so the class's virtual table lives with the top library and
    // each lower folder links only downwards.
    ~TForm1() override;

    // The pictures, created by FormCreate and freed by FormDestroy.
    Bitmap BackBuffer; // the composed frame that FormPaint and Present copy to the window
    Bitmap Backdrop;   // what shows through the key-coloured pixels of sprites and glyphs
    Bitmap StoneStrip; // 840 x 40: 21 disc frames
    Bitmap FontSheet;  // 80 x 200: two fonts of 10 x 10 glyph cells
    Bitmap MenuImage;  // NOLOGO
    Bitmap TitleImage; // TITLE
    Bitmap LineStrip;  // 252 x 14 scratch for the menu highlight
    Bitmap BoardImages[5];

    // Start-up and shut-down (app/).
    // FormCreate returns false with a message shown when an asset cannot be loaded; FormDestroy returns
    // false with a message shown when the settings cannot be saved.
    bool FormCreate();
    bool FormDestroy();

    // Window events (render/, ui/).
    void FormPaint() override;
    void FormMouseDown(MouseButton Button, ShiftState Shift, int32_t X, int32_t Y) override;
    void FormMouseMove(ShiftState Shift, int32_t X, int32_t Y) override;
    void FormKeyDown(const KeyPress& Key) override;
    void FormKeyInWait(const KeyPress& Key) override;
    void FormMouseWheel(int32_t Steps) override;

    // Off-screen frame and compositing (render/).
    void Present();
    void CopyFrame(Bitmap& target, const Bitmap& picture);
    void SetBackdrop(const Bitmap& picture);
    void DrawSprite(Canvas canvas, int32_t x, int32_t y, int32_t width, int32_t height, const Bitmap& source,
                    int32_t sourceX, int32_t sourceY);
    void ShadeRect(int32_t x, int32_t y, int32_t width, int32_t height, bool darken);
    void BrightenStrip();
    void FadeTo(const Bitmap& newFrame, Bitmap& work);

    // Bitmap font and message panel (render/).
    void DrawText(int32_t x, int32_t y, const std::string& text, int32_t font);
    void DrawGlyph(int32_t index, int32_t x, int32_t y);
    void DrawMessage(const std::string& text);
    void ShowTimedMessage(const std::string& text);

    // Board scene and animations (render/).
    void DrawBoard();
    void Redraw();
    void AnimatePut(int32_t x, int32_t y);
    void AnimateFlip(int32_t x, int32_t y) override;

    // Turns, passes, game end (match/).
    void StartGame();
    void StartGameComputerFirst();
    // The steps both starts share, also opening a game from its record (moves, of which played are played)
    // with the board picture board; a game that is over at its end is drawn without the start message.
    void OpenGame(uint8_t computerIsBlack, int32_t board, const std::vector<int32_t>* moves = nullptr,
                  size_t played = 0);
    void BoardClick(int32_t X, int32_t Y);
    void ComputerTurn();
    void CheckGameOver();
    bool SearchReply(int32_t& result);
    void PlayMove(MoveRecord& record, int32_t x, int32_t y);
    void AnnouncePass();
    // Whether it is the computer's turn in the game in progress.
    bool ComputerToMove() const;

    // Taking moves back and the hint (match/).
    void TakeBack();
    // The computer's choice at HARD for the human to move, as x + 8y; -1 when the human may not act now,
    // has no move, or the program is ending.
    int32_t HintSearch();
    // Marks the hint's square x + 8y with a pale disc until the next move or key, and says it.
    void ShowHint(int32_t square);
    // From the result back into the game, as TakeBack from the last turn.
    void TakeBackFromResult();

    // The record (match/Record.cpp): redo, copy and paste, and the game file that a game outlives its
    // window by.
    void Redo();
    // The record of the game so far in the notation, "" outside a game and its result.
    std::string RecordSoFar() const;
    void CopyRecord();
    void PasteRecord();
    // Notes a move played on square x + 8y: the same move as the next one taken back keeps the line to
    // redo, any other drops it.
    void NoteMove(int32_t square);
    // The computer's reply while moves taken back are played again: the recorded one, not a new search.
    bool RecordedReply(int32_t& result);
    // The game file: read at start-up, written after every move and take back, emptied when the game ends or
    // is left. Only the copy of the game that holds its lock reads or writes it; LoadStoredGame takes the
    // lock when no other running copy holds it.
    void LoadStoredGame();
    void StoreGame();
    void ForgetGame();
    // The first press or Enter on the title: opens the stored game and returns true, or false when none.
    bool ResumeGame();
    // The board just won, counted in the settings file after the game file marks it (see Record.cpp).
    void SaveWonBoard();
    // A game kept from an earlier run waits to be opened from the title.
    bool Resumable() const { return resumable_; }

    // The review of a finished game on the result screen (match/Review.cpp): the position before each
    // move with the best square by perfect play, stepped through with keys and the wheel.
    // Shows step `step` (0 the first move, Review.Moves() the end), opening the review at its first call,
    // says it, and then solves what the review wants until it has all or is left.
    void StepReview(int64_t step);
    // Left, Right, Home and End, and the wheel's steps back (positive) or forward: true when the review
    // took them.
    bool ReviewKey(const KeyPress& Key);
    // Leaves the review: its solving stops at the next poll.
    void StopReview();
    void RunReview();
    // The step shown: its position and marks, its verdict and the graph (render/ReviewScene.cpp).
    void DrawReview();
    GameReview Review;

    // Settings file (match/). A save keeps what another copy of the game saved meanwhile for the
    // options this copy has not changed since it last read or wrote the file, and the higher count of
    // won boards.
    void LoadSettings();
    // The save at the end: false, with the error shown, when the file cannot be written.
    bool SaveSettings();
    // The save when an option or a won board changes: a failure is told on stderr, once until a save
    // succeeds again. beforeWrite, when given, runs under the file's lock between the read and the write,
    // with the count of won boards that the save adds this copy's to (-1 when the file cannot be relied
    // on); it may change the values to save, or return false when nothing is to be written. False when the
    // file could not be written.
    bool SaveChangedSettings(const std::function<bool(int32_t fileBoards)>& beforeWrite = nullptr);

    // The game's words (match/): each sentence but a step is kept for the repeat key, and every one is
    // put to the player while Speaking is 1. The choices of speech and of its wording are kept in their
    // own file, beside the settings.
    void Say(const std::string& text, Importance importance);
    // The words said so far that have become stale (Platform::DropWords), while Speaking is 1.
    void DropWords(Stale what);
    void LoadSpeechChoice();
    void ToggleSpeech();
    void ToggleWording();
    // One step faster (plus) or slower (minus), said at the new rate and kept.
    void ChangeSpeechRate(bool faster);
    uint8_t Speaking = 0;
    uint8_t FullWords = 0;  // 1: every move with both counts and the screens' help every time
    int32_t SpeechRate = 0; // the speech service's rate, -100 to 100, 0 its own
    std::string LastWords;
    Wording Wordiness() const { return FullWords == 1 ? Wording::Full : Wording::Brief; }
    // The wording of a screen's help: in full the first time it is heard in a run (said is then set)
    // and always with full words; brief otherwise.
    Wording HelpWording(bool& said);
    bool TitleHelpSaid = false;
    bool MenuHelpSaid = false;
    bool GameKeysSaid = false;

    // The position that the words' keys describe. While the game works on its own (a move's animation,
    // the computer's search, the result's messages) its fields may be half-way through a move or a
    // search, and a WordsHold keeps the position the player knows of instead.
    const GameCore& Heard() const { return holdingWords_ ? heldWords_ : *this; }

    // Screens and the options menu (ui/).
    void ReturnToTitle();
    void ShowMenu();
    void MenuClick(int32_t X, int32_t Y);
    void HighlightLine(int32_t s);
    void RestoreLine(int32_t s);
    // The lit line's highlight again, over a menu frame presented whole.
    void RelightLine();
    void MenuKey(const KeyPress& Key);
    void GameKey(const KeyPress& Key);
    void CloseBoxKey();
    // The keys of the words, on every screen and at any moment, even while the game is busy or waits:
    // true when the key was one of them. None changes anything in the game.
    bool WordsKey(const KeyPress& Key);
    // A key of play that is dropped because the game cannot take it now: the player hears so.
    void KeyNotTaken(const KeyPress& Key);

    // Only the keyboard sets these; without it the screens are exactly those of the mouse.
    // The positions before each move of the game in progress, oldest first, for taking moves back.
    std::vector<GamePosition> History;
    int32_t CursorX = -1; // the keyboard cursor's square during a game; -1 until an arrow key shows it
    int32_t CursorY = -1;
    int32_t HintSquare = -1;  // the square x + 8y that the hint marks, -1 for none
    int32_t TypedColumn = -1; // a column letter typed, waiting for its row digit
    int32_t KeyLine = -1;     // the menu line the keys highlighted, -1 for none
    int32_t LitLine = -1;     // the menu line shown highlighted, by the keys or the pointer; -1 for none
    // Keys typed while the hint is searched, handled once it is found: "h5" typed at once is H5.
    bool HoldingKeys = false;
    std::vector<KeyPress> HeldKeys;

    // The moves of the game in progress as x + 8y, oldest first: the first History.size() are played, the
    // rest were taken back and can be played again.
    std::vector<int32_t> Moves;
    // 1 once the game in progress has won a board, or was resumed already over: a game wins one board at
    // most.
    uint8_t BoardWon = 0;
    // 1 for a game opened from a pasted record: it was not played here and wins no board, however it goes
    // on or ends.
    uint8_t FromRecord = 0;

    // The board picture the game in progress is played on: BoardType at its start. A board won at the
    // end of the game is chosen for the next game at once, while this game's picture stays on screen.
    int32_t PlayedBoard = 0;

    Platform& platform() { return platform_; }

protected:
    void ProcessMessages() override;

private:
    // Writes the settings file (beforeWrite as for SaveChangedSettings); returns "" or the reason it failed.
    std::string WriteSettings(const std::function<bool(int32_t fileBoards)>& beforeWrite);
    // Whether this copy keeps its game in the game file: it holds the file's lock, taken now if it can.
    bool OwnGameFile();
    // Writes game as the game file's content, when this copy owns it.
    void KeepGame(const StoredGame& game);
    // Whether the game file may be written: no board won here waits to be stored, or it is stored now.
    bool WonBoardStored();
    // Adds the board of a stored game that won one, if the settings file does not count it yet.
    void CountStoredBoard();
    // Writes both choices of speech to their file; a failure is told on stderr.
    void KeepSpeechChoice();
    uint8_t speechChosen_ = 2; // the speech chosen with S and kept: 0 off, 1 on, 2 never chosen
    friend class WordsHold;
    bool holdingWords_ = false;
    GameCore heldWords_;

    Platform& platform_;
    // The seven settings as this copy last read or wrote them, in the order of the file.
    int32_t settingsSynced_[7] = {};
    bool changeSaveFailed_ = false; // a save at a change has failed and was told
    bool lockFailureTold_ = false;  // a save without the file's lock was told
    bool redoing_ = false;          // moves taken back are being played again
    bool gameStoreFailed_ = false;  // a store of the game has failed and was told
    bool gameFileHolds_ = false;    // the game file may hold a game: ForgetGame empties it
    bool gameFileOwned_ = false;    // this copy holds the game file's lock (or could not have it at all)
    bool notKeptTold_ = false;      // that this copy's games are not kept was told
    bool resumable_ = false;        // storedGame_ is a game to open from the title
    int32_t boardsBefore_ = -1;     // the game's board was added to this count of won boards; -1: none
    // A board was won and the settings file could not be written: the game file keeps the game that won
    // it, untouched, until a save of the settings succeeds (see SaveWonBoard).
    bool boardUnsaved_ = false;
    bool savingSettings_ = false; // WriteSettings runs, under the settings file's lock
    bool reviewRunning_ = false;  // RunReview is on the stack: a step only changes what it works on
    StoredGame storedGame_;
    uint32_t nodesUntilAsk_ = kSearchNodesPerAsk; // the search asks the platform when this reaches 0
};

// While it lives, the words' keys describe `position` (TForm1::Heard); a hold begun inside another
// changes nothing.
class WordsHold {
public:
    WordsHold(TForm1& form, const GameCore& position) : form_(form), outer_(!form.holdingWords_) {
        if (!outer_) return;
        form_.heldWords_ = position;
        form_.holdingWords_ = true;
    }
    ~WordsHold() {
        if (outer_) form_.holdingWords_ = false;
    }
    WordsHold(const WordsHold&) = delete;
    WordsHold& operator=(const WordsHold&) = delete;

private:
    TForm1& form_;
    bool outer_;
};

} // namespace olv
