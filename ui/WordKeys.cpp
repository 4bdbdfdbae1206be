// The keys of the game's words, the same on every screen and answered at any moment, even while the game
// is busy or waits: speech on and off, brief or full words, faster or slower, the counts, the legal
// squares, the last moves, where the player is, a line of the board read out, the last sentence again, and
// Control to stop speaking. None is a square's letter or a key of the game's play, and none changes the
// game.
#include "app/Unit1.h"
#include "match/Words.h"

namespace olv {

namespace {

// The letters, as a table so that the help texts and the tests name the same keys.
constexpr char kSpeechKey = 's';  // speech on and off
constexpr char kWordingKey = 'v'; // brief or full words
constexpr char kCountsKey = 'i';  // the counts and whose turn
constexpr char kLegalKey = 'l';   // the legal squares with their turns
constexpr char kLastKey = 'm';    // the last move of each side
constexpr char kWhereKey = 'w';   // the cursor's square and whose turn
constexpr char kRepeatKey = 'p';  // the last sentence again
constexpr char kFasterKey = '+';  // speech faster (also = and the keypad's plus)
constexpr char kSlowerKey = '-';  // speech slower (also the keypad's minus)

// The direction of an arrow key; false for any other key.
bool ArrowDirection(const KeyPress& key, int32_t& dx, int32_t& dy) {
    dx = key.Code == KeyCode::Left ? -1 : key.Code == KeyCode::Right ? 1 : 0;
    dy = key.Code == KeyCode::Up ? -1 : key.Code == KeyCode::Down ? 1 : 0;
    return dx != 0 || dy != 0;
}

// Where the player is on the screens around a game: the screen, and the menu's lit line.
std::string ScreenWords(const TForm1& form) {
    if (form.Stage == 0) return TitleWords(Wording::Brief, form.Resumable());
    const std::string menu = MenuWords(Wording::Brief);
    if (form.LitLine < 0) return menu;
    return menu + " " + MenuLineWords(form, form.LitLine);
}

} // namespace

bool TForm1::WordsKey(const KeyPress& Key) {
    // 1. Control alone silences the game's own speech, as it does a screen reader's.
    if (Key.Code == KeyCode::Control) {
        platform().Silence();
        return true;
    }
    const GameCore& game = Heard();
    const bool playing = game.Stage == 2;
    const bool inGame = playing || game.Stage == -1;
    // 2. Shift and an arrow read the board from the cursor's square to the edge.
    int32_t dx = 0;
    int32_t dy = 0;
    if (Key.Shift && !Key.Ctrl && playing && ArrowDirection(Key, dx, dy)) {
        if (CursorX < 0) {
            Say(WhereWords(game, -1, -1), Importance::Step);
        } else {
            Say(LineWords(game, CursorX, CursorY, dx, dy), Importance::Step);
        }
        return true;
    }
    if (Key.Code != KeyCode::Character || Key.Ctrl) return false;
    // 3. The letters.
    switch (Key.Character) {
    case kSpeechKey:
        ToggleSpeech();
        return true;
    case kWordingKey:
        ToggleWording();
        return true;
    case kFasterKey:
    case kSlowerKey:
        ChangeSpeechRate(Key.Character == kFasterKey);
        return true;
    case kRepeatKey:
        if (!LastWords.empty()) Say(std::string(LastWords), Importance::Answer);
        return true;
    case kWhereKey:
        Say(inGame ? WhereWords(game, CursorX, CursorY) : ScreenWords(*this), Importance::Answer);
        return true;
    case kCountsKey:
        if (inGame) Say(CountsWords(game), Importance::Answer);
        return inGame;
    case kLastKey:
        if (inGame) Say(LastMovesWords(game), Importance::Answer);
        return inGame;
    case kLegalKey:
        if (playing) Say(LegalWords(game), Importance::Answer);
        return playing;
    default:
        return false;
    }
}

void TForm1::FormKeyInWait(const KeyPress& Key) {
    // The game waits in the middle of something: only what changes nothing in it is answered. While the
    // hint waits for a row digit, the other keys wait for it, as during its search.
    if (WordsKey(Key)) return;
    if (HoldingKeys) {
        HeldKeys.push_back(Key);
        return;
    }
    KeyNotTaken(Key);
}

void TForm1::KeyNotTaken(const KeyPress& Key) {
    // A player who hears a move's words before its animation ends may type the next one too early; the
    // key is dropped as ever, but not in silence. A Shift or another key the game has no use for is no
    // key of play.
    if (Key.Code != KeyCode::Other && Key.Code != KeyCode::Control) Say(NotNowWords(), Importance::Step);
}

} // namespace olv
