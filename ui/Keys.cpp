// The keyboard: what each key does on the title, in the options menu, during a game and after it.
#include <algorithm>

#include "app/Unit1.h"

namespace olv {

namespace {

constexpr int32_t kLineCount = 7;
// Window pixels that a key stands in for: a point inside the board for the click that takes a message
// away, a point inside a menu line's zone, the centre of a square.
constexpr int32_t kBoardCentre = 180;
constexpr int32_t kLineClickX = 100;
int32_t LineClickY(int32_t line) {
    return 128 + 15 * line + 7;
}
int32_t SquareCentre(int32_t v) {
    return 40 + 40 * v;
}

// D3, where the cursor first appears when no move has been played.
constexpr int32_t kFirstCursorX = 3;
constexpr int32_t kFirstCursorY = 2;

bool IsChar(const KeyPress& key, char c) {
    return key.Code == KeyCode::Character && key.Character == c;
}
bool IsClick(const KeyPress& key) {
    return key.Code == KeyCode::Enter || key.Code == KeyCode::Space;
}

// What the close box does while it works: the program ends from the title, otherwise back to it.
void CloseBox(TForm1& form) {
    if (form.Busy != 0) return;
    if (form.Stage == 0) {
        form.platform().Close();
    } else {
        form.ReturnToTitle();
    }
}

} // namespace

void TForm1::FormKeyDown(const KeyPress& Key) {
    // 1. A key pressed while a move, the hint or a start is processed is lost, as a press on the board
    //    is; only the start of a game where the computer opens waits for a click with Busy set.
    if (Busy == 1 && AwaitFirstClick == 0) return;
    // 2. Ctrl+Q ends the program from every screen, as the close box on the title does.
    if (Key.Ctrl && IsChar(Key, 'q')) {
        platform().Close();
        return;
    }
    // 3. The screen's own keys.
    switch (Stage) {
    case 0:
        if (IsClick(Key)) ShowMenu();
        if (Key.Code == KeyCode::Escape || (IsChar(Key, 'q') && !Key.Ctrl)) CloseBox(*this);
        break;
    case 1:
        MenuKey(Key);
        break;
    case 2:
        GameKey(Key);
        break;
    case -1:
        if (IsClick(Key) || Key.Code == KeyCode::Escape) ReturnToTitle();
        break;
    default:
        break;
    }
}

void TForm1::MenuKey(const KeyPress& Key) {
    if (Key.Code == KeyCode::Escape) {
        CloseBox(*this);
        return;
    }
    if (Key.Code == KeyCode::Up || Key.Code == KeyCode::Down) {
        // The first key takes MODE; the lines stop at the top and the bottom.
        int32_t line = 0;
        if (KeyLine >= 0) {
            line = KeyLine + (Key.Code == KeyCode::Down ? 1 : -1);
            line = line < 0 ? 0 : line >= kLineCount ? kLineCount - 1 : line;
        }
        // The one highlight of the menu, the pointer's included, moves to that line.
        for (int32_t i = 0; i < kLineCount; ++i) {
            if (i != line && LineHover[i] == 1) {
                RestoreLine(128 + 15 * i);
                LineHover[i] = 0;
            }
        }
        HighlightLine(128 + 15 * line);
        LineHover[line] = 1;
        KeyLine = line;
        return;
    }
    const bool choose = IsClick(Key) || Key.Code == KeyCode::Right;
    if (choose && KeyLine >= 0) MenuClick(kLineClickX, LineClickY(KeyLine));
}

void TForm1::GameKey(const KeyPress& Key) {
    // 1. The hint mark lasts until the next key; a typed column waits only for the key after it.
    const int32_t typedColumn = TypedColumn;
    TypedColumn = -1;
    if (HintSquare >= 0) {
        HintSquare = -1;
        if (Busy == 0) Redraw();
    }
    // 2. The start message waits for a click; Enter or Space is one.
    if (AwaitFirstClick == 1) {
        if (IsClick(Key)) BoardClick(kBoardCentre, kBoardCentre);
        if (Key.Code == KeyCode::Escape) CloseBox(*this);
        return;
    }
    // 3. The cursor: the first arrow shows it on the last square played, or D3; then arrows move it,
    //    and Enter or Space is a click on its square.
    int32_t dx = 0;
    int32_t dy = 0;
    switch (Key.Code) {
    case KeyCode::Escape:
        CloseBox(*this);
        return;
    case KeyCode::Enter:
    case KeyCode::Space:
        if (CursorX >= 0) BoardClick(SquareCentre(CursorX), SquareCentre(CursorY));
        return;
    case KeyCode::Backspace:
        TakeBack();
        return;
    case KeyCode::Up:
        dy = -1;
        break;
    case KeyCode::Down:
        dy = 1;
        break;
    case KeyCode::Left:
        dx = -1;
        break;
    case KeyCode::Right:
        dx = 1;
        break;
    case KeyCode::Character:
        break;
    default:
        return;
    }
    if (dx != 0 || dy != 0) {
        if (CursorX < 0) {
            // The position before the last move says whose it was; that side's last-move mark holds it.
            const bool played = !History.empty();
            const bool blackLast = played && History.back().Turn == 0;
            CursorX = !played ? kFirstCursorX : blackLast ? BlackLastX : WhiteLastX;
            CursorY = !played ? kFirstCursorY : blackLast ? BlackLastY : WhiteLastY;
        } else {
            CursorX = std::clamp(CursorX + dx, 0, 7);
            CursorY = std::clamp(CursorY + dy, 0, 7);
        }
        Redraw();
        return;
    }
    // 4. Letters and digits: a square's name, take back and the hint. "h" is both the hint and column H.
    const char c = Key.Character;
    if (Key.Ctrl) {
        if (c == 'z') TakeBack();
        return;
    }
    if (c == 'u') TakeBack();
    if (c == 'h') ShowHint();
    if (c >= 'a' && c <= 'h') TypedColumn = c - 'a';
    if (c >= '1' && c <= '8' && typedColumn >= 0) {
        const int32_t row = c - '1';
        if (CursorX >= 0) {
            CursorX = typedColumn;
            CursorY = row;
            Redraw();
        }
        BoardClick(SquareCentre(typedColumn), SquareCentre(row));
    }
}

} // namespace olv
