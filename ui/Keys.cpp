// The keyboard on the title, during a game and after it; the menu's keys are in Menu.cpp.
#include <algorithm>

#include "app/Unit1.h"
#include "match/Words.h"
#include "render/RenderShared.h"

namespace olv {

namespace {

// The window pixel that a key stands in for the click that takes a message away: inside the board.
constexpr int32_t kBoardCentre = 180;

// How long the hint waits after its search for the row digit of a square in column H: a practised typist
// puts the digit a tenth to a quarter of a second after the letter, most people within 0.4 s. The wait
// ends at the first key.
constexpr int32_t kRowDigitWaitMs = 400;
constexpr int32_t kRowDigitStepMs = 20;

// D3, where the cursor first appears when no move has been played.
constexpr int32_t kFirstCursorX = 3;
constexpr int32_t kFirstCursorY = 2;

bool IsChar(const KeyPress& key, char c) {
    return key.Code == KeyCode::Character && key.Character == c;
}
bool IsClick(const KeyPress& key) {
    return key.Code == KeyCode::Enter || key.Code == KeyCode::Space;
}
bool IsRowDigit(const KeyPress& key) {
    return key.Code == KeyCode::Character && !key.Ctrl && key.Character >= '1' && key.Character <= '8';
}

} // namespace

void TForm1::CloseBoxKey() {
    // What the close box does while it works: the program ends from the title, otherwise back to it.
    if (Busy != 0) return;
    if (Stage == 0) {
        platform().Close();
    } else {
        ReturnToTitle();
    }
}

void TForm1::FormKeyDown(const KeyPress& Key) {
    // 1. The words' keys change nothing and are answered at once, whatever the game is doing.
    if (WordsKey(Key)) return;
    // 2. Any other key pressed while a move or a start is processed is lost, as a press on the board is;
    //    only the start of a game where the computer opens waits for a click with Busy set. Keys typed
    //    while the hint is searched wait for it: the player may be typing a square of column H.
    if (HoldingKeys) {
        HeldKeys.push_back(Key);
        return;
    }
    if (Busy == 1 && AwaitFirstClick == 0) {
        KeyNotTaken(Key);
        return;
    }
    // 3. Ctrl+Q ends the program from every screen, as the close box on the title does.
    if (Key.Ctrl && IsChar(Key, 'q')) {
        StopReview(); // a solve in progress ends at its next poll
        platform().Close();
        return;
    }
    // 4. A record on the clipboard opens its game from the title, the menu or a game; the record of the
    //    game so far goes onto it.
    if (Key.Ctrl && IsChar(Key, 'v') && Stage >= 0 && Stage <= 2) {
        PasteRecord();
        // A refused record's message covered the menu's lit line, which is drawn on the window only;
        // Enter still acts on it.
        RelightLine();
        return;
    }
    if (Key.Ctrl && IsChar(Key, 'c') && (Stage == 2 || Stage == -1)) {
        CopyRecord();
        return;
    }
    // 5. The screen's own keys.
    switch (Stage) {
    case 0:
        if (IsClick(Key) && !ResumeGame()) ShowMenu();
        if (Key.Code == KeyCode::Escape || (IsChar(Key, 'q') && !Key.Ctrl)) CloseBoxKey();
        break;
    case 1:
        MenuKey(Key);
        break;
    case 2:
        GameKey(Key);
        break;
    case -1:
        if (ReviewKey(Key)) break;
        if (IsClick(Key) || Key.Code == KeyCode::Escape) ReturnToTitle();
        if (Key.Code == KeyCode::Backspace || (IsChar(Key, 'u') && !Key.Ctrl) ||
            (Key.Ctrl && IsChar(Key, 'z'))) {
            TakeBackFromResult();
        }
        break;
    default:
        break;
    }
}

// The keyboard cursor: the first arrow shows it on the last square played, or D3; the next move it by
// (dx, dy). At the edge it stays, and says so.
static void MoveCursor(TForm1& form, int32_t dx, int32_t dy) {
    if (form.CursorX < 0) {
        // The position before the last move says whose it was; that side's last-move mark holds it.
        const bool played = !form.History.empty();
        const bool blackLast = played && form.History.back().Turn == 0;
        form.CursorX = !played ? kFirstCursorX : blackLast ? form.BlackLastX : form.WhiteLastX;
        form.CursorY = !played ? kFirstCursorY : blackLast ? form.BlackLastY : form.WhiteLastY;
    } else {
        const int32_t x = std::clamp(form.CursorX + dx, 0, 7);
        const int32_t y = std::clamp(form.CursorY + dy, 0, 7);
        if (x == form.CursorX && y == form.CursorY) {
            form.Say(EdgeWords(), Importance::Step);
            return;
        }
        form.CursorX = x;
        form.CursorY = y;
    }
    form.Redraw();
    form.Say(CursorWords(form, form.CursorX, form.CursorY), Importance::Step);
}

// "h" is both the hint and column H: the hint is searched at once, and shown unless a row digit comes
// next, however soon; the keys typed meanwhile are then handled in their order. A search quicker than the
// player's next key is followed by a wait for it (kRowDigitWaitMs), so that the hint is not said before
// the digit of "h5" arrives. The pointer moved or pressed during the search, before any key, takes the
// column back as it does at any other time.
static void HintOrColumnH(TForm1& form) {
    form.TypedColumn = 7;
    form.HoldingKeys = true;
    const int32_t square = form.HintSearch();
    for (int32_t waited = 0; square >= 0 && waited < kRowDigitWaitMs && form.HeldKeys.empty() &&
                             form.TypedColumn == 7 && !form.platform().QuitRequested();
         waited += kRowDigitStepMs) {
        form.platform().Sleep(kRowDigitStepMs);
    }
    form.HoldingKeys = false;
    std::vector<KeyPress> held;
    held.swap(form.HeldKeys);
    if (form.platform().QuitRequested()) return;
    const bool rowNext = form.TypedColumn == 7 && !held.empty() && IsRowDigit(held.front());
    if (square >= 0 && !rowNext) form.ShowHint(square);
    for (const KeyPress& key : held) form.FormKeyDown(key);
}

// Letters and digits: a square's name, take back, redo and the hint.
static void CharacterKey(TForm1& form, const KeyPress& key, int32_t typedColumn) {
    const char c = key.Character;
    if (key.Ctrl) {
        if (c == 'z' && !key.Shift) form.TakeBack();
        if ((c == 'z' && key.Shift) || c == 'y') form.Redo();
        return;
    }
    if (c == 'u') form.TakeBack();
    if (c == 'r') form.Redo();
    if (c == 'h') {
        HintOrColumnH(form);
        return;
    }
    if (c >= 'a' && c <= 'g') form.TypedColumn = c - 'a';
    if (c >= '1' && c <= '8' && typedColumn >= 0) {
        const int32_t row = c - '1';
        if (form.CursorX >= 0) { // a cursor on show follows the typed square
            form.CursorX = typedColumn;
            form.CursorY = row;
            form.Redraw();
        }
        if (!form.CanPlace(typedColumn, row))
            form.Say(CursorWords(form, typedColumn, row), Importance::Answer);
        form.BoardClick(SquareCentre(typedColumn), SquareCentre(row));
    }
}

void TForm1::GameKey(const KeyPress& Key) {
    // 1. The hint mark lasts until the next key; a typed column waits only for the key after it.
    const int32_t typedColumn = TypedColumn;
    TypedColumn = -1;
    if (HintSquare >= 0) {
        HintSquare = -1;
        Redraw();
    }
    // 2. The start message waits for a click; Enter or Space is one.
    if (AwaitFirstClick == 1) {
        if (IsClick(Key)) BoardClick(kBoardCentre, kBoardCentre);
        if (Key.Code == KeyCode::Escape) CloseBoxKey();
        return;
    }
    // 3. Then Enter or Space clicks the cursor's square.
    switch (Key.Code) {
    case KeyCode::Escape:
        CloseBoxKey();
        break;
    case KeyCode::Enter:
    case KeyCode::Space:
        if (CursorX >= 0 && !CanPlace(CursorX, CursorY))
            Say(CursorWords(*this, CursorX, CursorY), Importance::Answer);
        if (CursorX >= 0) BoardClick(SquareCentre(CursorX), SquareCentre(CursorY));
        break;
    case KeyCode::Backspace:
        TakeBack();
        break;
    case KeyCode::Up:
        MoveCursor(*this, 0, -1);
        break;
    case KeyCode::Down:
        MoveCursor(*this, 0, 1);
        break;
    case KeyCode::Left:
        MoveCursor(*this, -1, 0);
        break;
    case KeyCode::Right:
        MoveCursor(*this, 1, 0);
        break;
    case KeyCode::Character:
        CharacterKey(*this, Key, typedColumn);
        break;
    default:
        break;
    }
}

} // namespace olv
