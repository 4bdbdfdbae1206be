// The stage machine's hit areas, the close box, the frame strips, the options menu and its highlight.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "tests/support/SettingsBytes.h"

namespace olv::test {
namespace {

using Kind = RecordingPlatform::Kind;

class Screens : public GameTest {};

TEST_F(Screens, PressesOnTheTitle) {
    struct Case {
        int32_t X, Y;
        MouseButton button;
        ShiftState shift;
        bool closes, drags;
        int32_t stage;
    };
    const Case cases[] = {
        {343, 5, MouseButton::Left, ssLeft, true, false, 0},
        {355, 17, MouseButton::Right, 0, true, false, 0},
        {349, 11, MouseButton::Middle, 0, true, false, 0},
        {342, 5, MouseButton::Left, ssLeft, false, true, 0},   // right frame strip
        {356, 17, MouseButton::Right, 0, false, false, 0},     // strip, no left button: nothing
        {10, 200, MouseButton::Left, ssLeft, false, true, 0},  // left strip
        {200, 10, MouseButton::Left, ssLeft, false, true, 0},  // top strip
        {200, 350, MouseButton::Left, ssLeft, false, true, 0}, // bottom strip
        {359, 359, MouseButton::Middle, 0, false, false, 0},
        {0, 200, MouseButton::Left, ssLeft, false, false, 1}, // column 0 is no strip: the menu opens
        {200, 0, MouseButton::Right, 0, false, false, 1},
        {20, 200, MouseButton::Left, ssLeft, false, false, 1},
        {340, 340, MouseButton::Right, 0, false, false, 1},
    };
    for (const Case& c : cases) {
        form.Stage = 0;
        form.BackBuffer = form.TitleImage;
        platform.ClearLog();
        platform.Closed = false;
        Press(c.X, c.Y, c.button, c.shift);
        SCOPED_TRACE(testing::Message() << "press at " << c.X << "," << c.Y);
        EXPECT_EQ(platform.Closed, c.closes);
        EXPECT_EQ(platform.CountOf(Kind::Drag), c.drags ? 1 : 0);
        EXPECT_EQ(form.Stage, c.stage);
    }
}

TEST_F(Screens, CloseBoxReturnsToTheTitleFromEveryOtherScreen) {
    Press(100, 100); // the menu
    EXPECT_EQ(form.Stage, 1);
    Press(349, 11, MouseButton::Right, 0);
    EXPECT_EQ(form.Stage, 0);
    EXPECT_EQ(platform.Window, form.TitleImage);

    StartFromTitle(0);
    Press(100, 100);
    PressSquare(3, 2);
    ASSERT_EQ(form.MoveCount, 2);
    Press(349, 11);
    EXPECT_EQ(form.Stage, 0);
    EXPECT_FALSE(platform.Closed);
    EXPECT_EQ(form.MoveCount, 0);
    EXPECT_EQ(form.WhiteLastX, -1);
    EXPECT_EQ(form.CountDiscs(kBlack) + form.CountDiscs(kWhite), 6) << "the board keeps the last game";
}

TEST_F(Screens, FrameStripsNeverReachTheMenuOrTheBoard) {
    StartFromTitle(2);
    Press(180, 180);
    for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        for (auto [X, Y] : {std::pair{5, 100}, {350, 100}, {100, 5}, {100, 355}, {19, SquarePixel(3)}}) {
            Press(X, Y, button, button == MouseButton::Left ? ssLeft : 0);
        }
    }
    EXPECT_EQ(form.MoveCount, 0);
    EXPECT_EQ(platform.CountOf(Kind::Drag), 5);
}

class Menu : public GameTest {
protected:
    void SetUp() override { Press(100, 100); }
    std::string Line(int32_t i) { return TextAt(form.BackBuffer, 56, 130 + 15 * i, 31, 1); }
};

TEST_F(Menu, ShowsTheOptionsOnItsPanel) {
    EXPECT_EQ(form.Stage, 1);
    EXPECT_EQ(Line(0), "MODE          HUMAN VS COMPUTER");
    EXPECT_EQ(Line(1), "DIFFICULTY LEVEL           EASY");
    EXPECT_EQ(Line(5), "BOARD TYPE               NORMAL");
    EXPECT_EQ(TextAt(form.BackBuffer, 56, 220, 5, 1), "START");
    // Glyphs stand on the darkened panel of the menu picture.
    const Bgr panel = PixelOf(form.Backdrop, 45, 125);
    EXPECT_EQ(std::vector<int>({panel.b, panel.g, panel.r}),
              std::vector<int>({200 - 64, 180 - 64, 160 - 64}));
    EXPECT_TRUE(SameRect(form.Backdrop, form.MenuImage, 0, 0, 360, 120));
    EXPECT_EQ(platform.Window, form.BackBuffer);
    EXPECT_EQ(platform.Sounds(), std::vector<std::string>{"FADE"});
}

TEST_F(Menu, HitZones) {
    struct Case {
        int32_t X, Y;
        bool changes;
    };
    for (const Case& c : {Case{41, 129, true},
                          {319, 141, true},
                          {40, 129, false},
                          {320, 129, false},
                          {100, 128, false},
                          {100, 142, false},
                          {100, 143, false},
                          {100, 232, false}}) {
        const int32_t before = form.Mode;
        platform.ClearLog();
        Press(c.X, c.Y);
        EXPECT_EQ(form.Mode != before, c.changes) << c.X << "," << c.Y;
        EXPECT_EQ(platform.Sounds().size(), c.changes ? 1u : 0u);
    }
}

TEST_F(Menu, ValuesWrapAndRedrawTheirLine) {
    form.BoardsUnlocked = 2;
    struct Case {
        int32_t line;
        std::vector<std::string> values; // shown after each press, the last one wrapping to the first
    };
    const Case cases[] = {
        {0, {"COMPUTER VS HUMAN", "   HUMAN VS HUMAN", "HUMAN VS COMPUTER"}},
        {1, {"MEDIUM", "  HARD", "  EASY"}},
        {2, {" NO", "YES"}},
        {3, {" NO", "YES"}},
        {4, {"PARALLEL", "   CROSS"}},
        {5, {" WOODY", " PLATE", "NORMAL"}},
    };
    for (const Case& c : cases) {
        for (const std::string& value : c.values) {
            platform.ClearLog();
            Press(100, 135 + 15 * c.line);
            EXPECT_EQ(Line(c.line).substr(31 - value.size()), value) << "line " << c.line;
            EXPECT_EQ(platform.Sounds(), std::vector<std::string>{"SELECT"});
            // The pressed line shows brightened on the window; BackBuffer keeps it plain.
            const Bgr plain = PixelOf(form.BackBuffer, 55, 129 + 15 * c.line);
            const Bgr shown = PixelOf(platform.Window, 55, 129 + 15 * c.line);
            EXPECT_EQ(shown.b, std::min(255, plain.b + 64));
        }
    }
    EXPECT_EQ(form.Mode, 0);
    EXPECT_EQ(form.Difficulty, 0);
    EXPECT_EQ(form.BoardType, 0);
}

// Each step is in the settings file at once, as the values it leaves, so nothing is lost however the
// game ends afterwards.
TEST_F(Menu, EachStepIsSavedAtOnce) {
    form.BoardsUnlocked = 2;
    const auto saved = [&] { return SettingsIn(platform.Files[kSettingsFileName]); };
    for (int32_t line = 0; line < 6; ++line) {
        Press(100, 135 + 15 * line);
        EXPECT_EQ(saved(), (SettingsValues{form.Mode, form.Difficulty, form.Genealogy, form.SearchHints,
                                           form.Arrangement, form.BoardType, form.BoardsUnlocked}))
            << "line " << line;
    }
    EXPECT_EQ(saved(), (SettingsValues{1, 1, 1, 1, 1, 1, 2}));
    // The presses that step nothing and START write nothing.
    platform.Files.clear();
    Press(100, 142);
    Press(40, 135);
    EXPECT_TRUE(platform.Files.empty());
    EXPECT_EQ(platform.CountOf(RecordingPlatform::Kind::Error), 0);
}

TEST_F(Menu, BoardTypeStaysOnTheOnlyBoardAndStepsDownFromAboveTheRange) {
    Press(100, 210);
    EXPECT_EQ(form.BoardType, 0);
    EXPECT_EQ(platform.Sounds().back(), "SELECT");
    form.BoardsUnlocked = 2;
    form.BoardType = 2;
    Press(100, 210);
    EXPECT_EQ(form.BoardType, 0);
    EXPECT_EQ(Line(5), "BOARD TYPE               NORMAL");
}

TEST_F(Menu, StartBeginsTheGameOfTheMode) {
    for (int32_t mode : {0, 1, 2}) {
        form.Mode = mode;
        form.Stage = 1;
        Press(100, 225);
        EXPECT_EQ(form.Stage, 2);
        EXPECT_EQ(form.ComputerIsBlack, mode == 1);
    }
}

TEST_F(Menu, HoverHighlightsOneLineAtATime) {
    auto highlighted = [&](int32_t line) {
        const int32_t s = 128 + 15 * line;
        return PixelOf(platform.Window, 60, s + 1).b != PixelOf(form.BackBuffer, 60, s + 1).b;
    };
    Move(100, 135);
    EXPECT_TRUE(highlighted(0));
    Move(100, 150);
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(highlighted(1));
    EXPECT_EQ(form.LineHover[0], 0);
    EXPECT_EQ(form.LineHover[1], 1);
    Move(100, 142);
    EXPECT_FALSE(highlighted(1));
    Move(100, 143);
    EXPECT_FALSE(highlighted(0) || highlighted(1));

    // A repaint removes a highlight but not its flag; it returns only after leaving and coming back.
    Move(100, 225);
    form.FormPaint();
    EXPECT_FALSE(highlighted(6));
    Move(101, 226);
    EXPECT_FALSE(highlighted(6));
    EXPECT_EQ(form.LineHover[6], 1);

    // The flags live on across visits; elsewhere the pointer changes nothing.
    Press(349, 11);
    EXPECT_EQ(form.LineHover[6], 1);
    platform.ClearLog();
    Move(100, 135);
    EXPECT_EQ(platform.CountOf(Kind::Draw), 0);
    EXPECT_EQ(form.LineHover[0], 0);
}

} // namespace
} // namespace olv::test
