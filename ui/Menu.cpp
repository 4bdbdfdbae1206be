// The options menu: its lines and value texts, presses and keys that step the options, the highlight.
#include <string>

#include "app/Unit1.h"
#include "match/Words.h"

namespace olv {

namespace {

// The value texts of one option have equal lengths, padded with leading spaces, so that drawing one over
// another erases it completely.
constexpr const char* ModeNames[] = {"HUMAN VS COMPUTER", "COMPUTER VS HUMAN", "   HUMAN VS HUMAN"};
constexpr const char* DifficultyNames[] = {"  EASY", "MEDIUM", "  HARD"};
constexpr const char* GenealogyNames[] = {"YES", " NO"};
constexpr const char* SearchNames[] = {"YES", " NO"};
constexpr const char* ArrangementNames[] = {"   CROSS", "PARALLEL"};
constexpr const char* BoardNames[] = {"NORMAL", " WOODY", " PLATE", "TATAMI", "MAVRIL"};

// Labels pad every option line to 31 characters, so its glyphs cover columns 56 to 303.
constexpr const char* kLineLabels[6] = {
    "MODE          ",
    "DIFFICULTY LEVEL         ",
    "GENEALOGY                   ",
    "SEARCH                      ",
    "ARRANGEMENT            ",
    "BOARD TYPE               ",
};
constexpr const char* kStartText = "START";
constexpr int32_t kLineCount = 7;
constexpr int32_t kStartLine = 6;
constexpr int32_t kTextX = 56;
constexpr int32_t kStripX = 54;
constexpr int32_t kStripW = 252;
constexpr int32_t kStripH = 14;

int32_t StripTop(int32_t line) {
    return 128 + 15 * line;
}

// The active zone of a line, for presses and hover alike: 40 < X < 320 and s < Y < s + 14.
bool InLineZone(int32_t line, int32_t X, int32_t Y) {
    const int32_t s = StripTop(line);
    return X > 40 && X < 320 && Y > s && Y < s + kStripH;
}

template <size_t N> std::string ValueText(const char* const (&names)[N], int32_t value) {
    // Options come into range when the settings are read; a value outside would have no text.
    if (value < 0 || value >= static_cast<int32_t>(N))
        return std::string(std::char_traits<char>::length(names[0]), ' ');
    return names[value];
}

// The option's field, the number of its values (BOARD TYPE: up to the last unlocked board) and its text.
struct OptionLine {
    int32_t* field;
    int32_t last;
    std::string text;
};

OptionLine Option(TForm1& form, int32_t line) {
    switch (line) {
    case 0:
        return {&form.Mode, 2, ValueText(ModeNames, form.Mode)};
    case 1:
        return {&form.Difficulty, 2, ValueText(DifficultyNames, form.Difficulty)};
    case 2:
        return {&form.Genealogy, 1, ValueText(GenealogyNames, form.Genealogy)};
    case 3:
        return {&form.SearchHints, 1, ValueText(SearchNames, form.SearchHints)};
    case 4:
        return {&form.Arrangement, 1, ValueText(ArrangementNames, form.Arrangement)};
    default:
        return {&form.BoardType, form.BoardsUnlocked, ValueText(BoardNames, form.BoardType)};
    }
}

void DrawOptionLine(TForm1& form, int32_t line) {
    form.DrawText(kTextX, StripTop(line) + 2, kLineLabels[line] + Option(form, line).text, 1);
}

} // namespace

void TForm1::ShowMenu() {
    // 1. The title now on screen is where the fade starts.
    Bitmap work(kWindowSize, kWindowSize);
    CopyFrame(work, BackBuffer);
    // 2.-4. The menu picture with its darkened panel, which also shows around every glyph.
    CopyFrame(BackBuffer, MenuImage);
    ShadeRect(40, 120, 280, 120, true);
    SetBackdrop(BackBuffer);
    // 5. The six options and START.
    for (int32_t line = 0; line < kStartLine; ++line) DrawOptionLine(*this, line);
    DrawText(kTextX, StripTop(kStartLine) + 2, kStartText, 1);
    // 6.-8.
    FadeTo(BackBuffer, work);
    Stage = 1;
    KeyLine = -1; // the first arrow key takes MODE
    LitLine = -1; // the new frame shows no line lit, whatever the pointer's flags say
    DropWords(Stale::All);
    Say(MenuWords(HelpWording(MenuHelpSaid)), Importance::Answer);
}

void TForm1::MenuClick(int32_t X, int32_t Y) {
    int32_t line = -1;
    for (int32_t i = 0; i < kLineCount; ++i) {
        if (InLineZone(i, X, Y)) line = i;
    }
    if (line < 0) return;
    if (line == kStartLine) {
        // The start plays the fade's sound; none of its own.
        if (Mode == 0 || Mode == 2) StartGame();
        if (Mode == 1) StartGameComputerFirst();
        return;
    }
    // The values wrap; a value above its range steps to 0.
    OptionLine option = Option(*this, line);
    *option.field = *option.field >= option.last ? 0 : *option.field + 1;
    platform().PlaySound("SELECT");
    DrawOptionLine(*this, line);
    HighlightLine(StripTop(line));
    LitLine = line;
    Say(MenuLineWords(*this, line), Importance::Answer);
    // Saved at once, after the line shows its new value, so that nothing is lost however the game ends.
    SaveChangedSettings();
}

void TForm1::FormMouseMove(ShiftState Shift, int32_t X, int32_t Y) {
    (void)Shift;
    // The pointer takes over from a square's name half typed, unless the key after the column came first.
    if (HeldKeys.empty()) TypedColumn = -1;
    if (Stage != 1) return;
    // The pointer takes the highlight back from the keys: the keys' line is its flag's like any other.
    KeyLine = -1;
    // Only the line left and the line entered change on the window.
    for (int32_t i = 0; i < kLineCount; ++i) {
        const bool inside = InLineZone(i, X, Y);
        if (inside && LineHover[i] == 0) {
            HighlightLine(StripTop(i));
            LineHover[i] = 1;
            LitLine = i;
        } else if (!inside && LineHover[i] == 1) {
            RestoreLine(StripTop(i));
            LineHover[i] = 0;
            if (LitLine == i) LitLine = -1;
        }
    }
}

void TForm1::HighlightLine(int32_t s) {
    // BackBuffer keeps the plain line; the brightened copy goes straight onto the window.
    CopyRect(LineStrip, 0, 0, BackBuffer, kStripX, s, kStripW, kStripH);
    BrightenStrip();
    platform().DrawOnWindow(LineStrip, 0, 0, kStripW, kStripH, kStripX, s);
}

void TForm1::RestoreLine(int32_t s) {
    platform().DrawOnWindow(BackBuffer, kStripX, s, kStripW, kStripH, kStripX, s);
}

void TForm1::RelightLine() {
    if (Stage == 1 && LitLine >= 0) HighlightLine(StripTop(LitLine));
}

void TForm1::MenuKey(const KeyPress& Key) {
    if (Key.Code == KeyCode::Escape) {
        CloseBoxKey();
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
                RestoreLine(StripTop(i));
                LineHover[i] = 0;
            }
        }
        HighlightLine(StripTop(line));
        LineHover[line] = 1;
        KeyLine = line;
        LitLine = line;
        Say(MenuLineWords(*this, line), Importance::Step);
        return;
    }
    // A click on the lit line, whether the keys or the pointer lit it.
    const bool choose =
        Key.Code == KeyCode::Enter || Key.Code == KeyCode::Space || Key.Code == KeyCode::Right;
    if (choose && LitLine >= 0) MenuClick(kTextX, StripTop(LitLine) + kStripH / 2);
}

} // namespace olv
