// The command line, the choice of the window's scale and its place on the screen, as tables of cases.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Scale.h"
#include "app/WindowPlace.h"

namespace olv {
namespace {

using Action = CommandLine::Action;

// Each case lists the arguments and the expected action, scale and mute flag; a Play with no
// --scale expects scale 0, a scale must be a whole number from 1 to 4 given as "--scale N" or
// "--scale=N", and any unknown argument gives Usage even after --help.
TEST(CommandLine, OptionsAndMistakes) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        int32_t scale;
        bool mute;
    };
    // --help wins over --version in either order, while --version after --mute still gives Version
    // and keeps mute on.
    const Case cases[] = {
        {{}, Action::Play, 0, false},
        {{"--scale", "2"}, Action::Play, 2, false},
        {{"--scale=4", "--mute"}, Action::Play, 4, true},
        {{"--mute", "--scale", "1"}, Action::Play, 1, true},
        {{"--scale", "2", "--scale", "3"}, Action::Play, 3, false}, // the last one given counts
        {{"--help"}, Action::Help, 0, false},
        {{"-h"}, Action::Help, 0, false},
        {{"--version", "--help"}, Action::Help, 0, false},
        {{"--mute", "--version"}, Action::Version, 0, true},
        {{"--speak", "--scale", "2"}, Action::Play, 2, false},
        {{"--scale"}, Action::Usage, 0, false}, // no value
        {{"--scale", "0"}, Action::Usage, 0, false},
        {{"--scale", "5"}, Action::Usage, 0, false},
        {{"--scale", "abc"}, Action::Usage, 0, false},
        {{"--scale", "-1"}, Action::Usage, 0, false},
        {{"--scale", "2.0"}, Action::Usage, 0, false},
        {{"--scale="}, Action::Usage, 0, false},
        {{"--mutes"}, Action::Usage, 0, false},
        {{"--speak=1"}, Action::Usage, 0, false},
        {{"-m"}, Action::Usage, 0, false},
        {{"game.dat"}, Action::Usage, 0, false},
        {{"--help", "--bogus"}, Action::Usage, 0, false}, // a mistake wins over --help
    };
    for (const Case& c : cases) {
        std::string shown;
        // The arguments joined with a space after each, used in failure messages and, at the end
        // of the loop, to see whether --speak was given.
        for (const std::string& arg : c.args) shown += arg + " ";
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.Do, c.action) << shown;
        // Usage holds exactly when Error has text, in both directions.
        EXPECT_EQ(line.Do == Action::Usage, !line.Error.empty()) << shown << ": " << line.Error;
        if (c.action == Action::Usage) continue;
        EXPECT_EQ(line.Scale, c.scale) << shown;
        EXPECT_EQ(line.Mute, c.mute) << shown;
        // Speak is expected just when "--speak" appears; the row with "--speak=1" is Usage and was
        // skipped above.
        EXPECT_EQ(line.Speak, shown.find("--speak") != std::string::npos) << shown;
    }
}

// An error quotes the argument at fault in double quotes: the value 7 for an out-of-range scale,
// not the option before it.
TEST(CommandLine, ErrorsNameTheFaultyArgument) {
    EXPECT_NE(ParseCommandLine({"--bogus"}).Error.find("\"--bogus\""), std::string::npos);
    EXPECT_NE(ParseCommandLine({"--scale", "7"}).Error.find("\"7\""), std::string::npos);
}

TEST(CommandLine, HelpTellsTheOptionsTheKeysAndWhereTheSettingsAreKept) {
    const std::string help = HelpText();
    for (const char* part : {"--scale N",
                             "--mute",
                             "--help",
                             "--version",
                             "OLVENDRA_SCALE",
                             "GDK_SCALE",
                             "Xft.dpi",
                             "olvend.dat",
                             "current",
                             "~/.config/olvendra",
                             "Keys:",
                             "arrow keys",
                             "Enter",
                             "(d3)",
                             "Backspace, U or Ctrl+Z",
                             "H shows a hint",
                             "Escape",
                             "Ctrl+Q",
                             "--speak",
                             "speech-dispatcher",
                             "S speech on",
                             "L the legal squares",
                             "+ and - make speech faster and slower",
                             "Review, on the result: Left and Right",
                             "Home",
                             "perfect play",
                             "olvend-speech.dat"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    // rfind from position 0 can only match at 0, so this holds just when the help text begins with
    // the usage text.
    EXPECT_EQ(help.rfind(UsageText(), 0), 0u);
    // The version text is the name, the OLV_TEST_VERSION string pasted after it, and one newline.
    EXPECT_EQ(VersionText(), "olvendra " OLV_TEST_VERSION "\n");
}

// By these cases an x11 driver counts as Wayland when the second argument is a non-empty string or
// the third is "wayland", and as X11 otherwise; a wayland driver is Wayland, and any other or no
// driver is Other.
TEST(WindowScale, SessionFromTheDriverAndTheEnvironment) {
    EXPECT_EQ(SessionOf("x11", nullptr, "x11"), Session::X11);
    EXPECT_EQ(SessionOf("x11", nullptr, nullptr), Session::X11);
    EXPECT_EQ(SessionOf("x11", "wayland-0", nullptr), Session::Wayland); // through XWayland
    EXPECT_EQ(SessionOf("x11", "", "wayland"), Session::Wayland);
    EXPECT_EQ(SessionOf("wayland", "wayland-0", "wayland"), Session::Wayland);
    EXPECT_EQ(SessionOf("x11", "", "tty"), Session::X11);
    EXPECT_EQ(SessionOf("dummy", nullptr, nullptr), Session::Other);
    EXPECT_EQ(SessionOf(nullptr, nullptr, nullptr), Session::Other);
}

// The scale comes from the first valid source among the option, OLVENDRA_SCALE, GDK_SCALE and
// Xft.dpi; each bad value adds a warning and is passed over, except an empty OLVENDRA_SCALE, which
// counts as unset.
TEST(WindowScale, FirstGivenWinsBadValuesAreIgnoredAndTheWindowMustFit) {
    using S = std::optional<std::string>;
    const S none;
    struct Case {
        const char* what;
        int32_t option;
        S env, gdk, dpi;
        Session kind;
        int32_t usableW, usableH;
        int32_t scale;
        size_t warnings;
    };
    // Xft.dpi is divided by 96 and rounded, 144 giving 1.5 and so 2 and 120 giving 1.25 and so 1,
    // then held between 1 and 4; Wayland and Other read only the option and the variable. A scale
    // whose 360-pixel window exceeds the usable area is lowered with a warning, e.g. 4 on 1920 x
    // 1050 drops past 3 (1080 > 1050) to 2; one from Xft.dpi is lowered without a warning, and a 0
    // x 0 area lowers nothing.
    const Case cases[] = {
        {"nothing at all", 0, none, none, none, Session::X11, 3840, 2160, 1, 0},
        {"the option", 3, S("2"), S("4"), S("384"), Session::X11, 3840, 2160, 3, 0},
        {"the variable", 0, S("2"), S("4"), S("384"), Session::X11, 3840, 2160, 2, 0},
        {"GDK_SCALE", 0, none, S("3"), S("96"), Session::X11, 3840, 2160, 3, 0},
        {"Xft.dpi 192", 0, none, none, S("192"), Session::X11, 3840, 2160, 2, 0},
        {"Xft.dpi 144 rounds up", 0, none, none, S("144"), Session::X11, 3840, 2160, 2, 0},
        {"Xft.dpi 120 rounds down", 0, none, none, S("120"), Session::X11, 3840, 2160, 1, 0},
        {"Xft.dpi 96.0", 0, none, none, S("96.0"), Session::X11, 3840, 2160, 1, 0},
        {"Xft.dpi 960 is held at 4", 0, none, none, S("960"), Session::X11, 3840, 2160, 4, 0},
        {"Xft.dpi 30 is held at 1", 0, none, none, S("30"), Session::X11, 3840, 2160, 1, 0},
        {"Xft.dpi not a number", 0, none, none, S("lots"), Session::X11, 3840, 2160, 1, 1},
        {"OLVENDRA_SCALE 0", 0, S("0"), none, none, Session::X11, 3840, 2160, 1, 1},
        {"OLVENDRA_SCALE 9", 0, S("9"), none, S("192"), Session::X11, 3840, 2160, 2, 1},
        {"OLVENDRA_SCALE abc", 0, S("abc"), S("3"), none, Session::X11, 3840, 2160, 3, 1},
        {"OLVENDRA_SCALE empty", 0, S(""), none, none, Session::X11, 3840, 2160, 1, 0},
        {"GDK_SCALE bad, then Xft.dpi", 0, none, S("2x"), S("288"), Session::X11, 3840, 2160, 3, 1},
        {"two bad values", 0, S("-2"), S("0"), none, Session::X11, 3840, 2160, 1, 2},
        {"Wayland ignores GDK_SCALE and Xft.dpi", 0, none, S("2"), S("192"), Session::Wayland, 3840, 2160, 1,
         0},
        {"Wayland takes the variable", 0, S("2"), none, none, Session::Wayland, 3840, 2160, 2, 0},
        {"Wayland takes the option", 2, none, none, none, Session::Wayland, 3840, 2160, 2, 0},
        {"no display of ours: only explicit", 0, none, S("2"), S("192"), Session::Other, 3840, 2160, 1, 0},
        {"the option lowered to fit", 4, none, none, none, Session::X11, 1920, 1050, 2, 1},
        {"the variable lowered to fit", 0, S("3"), none, none, Session::X11, 1024, 768, 2, 1},
        {"Xft.dpi lowered, silently", 0, none, none, S("384"), Session::X11, 1366, 700, 1, 0},
        {"exactly fits", 0, S("3"), none, none, Session::X11, 1080, 1080, 3, 0},
        {"one pixel short in height", 0, S("3"), none, none, Session::X11, 2000, 1079, 2, 1},
        {"a screen below 360 keeps 1", 2, none, none, none, Session::X11, 320, 240, 1, 1},
        {"unknown usable area", 4, none, none, none, Session::X11, 0, 0, 4, 0},
    };
    for (const Case& c : cases) {
        ScaleInputs in;
        in.Option = c.option;
        in.EnvScale = c.env;
        in.GdkScale = c.gdk;
        in.XftDpi = c.dpi;
        in.Kind = c.kind;
        in.UsableWidth = c.usableW;
        in.UsableHeight = c.usableH;
        const ScaleChoice choice = ChooseScale(in);
        EXPECT_EQ(choice.Scale, c.scale) << c.what << " (" << choice.Reason << ")";
        // Two bad values give two warnings, and a lowered Xft.dpi gives none.
        EXPECT_EQ(choice.Warnings.size(), c.warnings) << c.what;
        EXPECT_FALSE(choice.Reason.empty()) << c.what;
    }
}

TEST(WindowScale, AWarningIsOneLineNamingTheValue) {
    ScaleInputs in;
    in.EnvScale = "abc";
    const ScaleChoice choice = ChooseScale(in);
    ASSERT_EQ(choice.Warnings.size(), 1u);
    // The warning names the source and its quoted value, as OLVENDRA_SCALE="abc", and must hold no
    // newline.
    EXPECT_NE(choice.Warnings[0].find("OLVENDRA_SCALE=\"abc\""), std::string::npos) << choice.Warnings[0];
    EXPECT_EQ(choice.Warnings[0].find('\n'), std::string::npos);
}

// The window is centred on the display, e.g. (1024 - 360) / 2 = 332 across and (768 - 360) / 2 =
// 204 down, then moved only as far as it must to lie in the usable area, as 20 becomes 30 under a
// 30-pixel top panel; where it is larger than that area it sits against the area's top and right
// edges, 320 - 360 = -40 across on a 320 x 240 screen.
TEST(WindowPlace, CentredWhereItFitsAndItsCloseBoxOnScreenWhereItDoesNot) {
    struct Case {
        const char* what;
        int32_t size;
        ScreenRect display, usable;
        int32_t x, y;
    };
    const Case cases[] = {
        {"1024 x 768", 360, {0, 0, 1024, 768}, {0, 0, 1024, 768}, 332, 204},
        {"a panel that the centred window does not reach",
         360,
         {0, 0, 1024, 768},
         {0, 32, 1024, 736},
         332,
         204},
        {"exactly the window's size", 360, {0, 0, 360, 360}, {0, 0, 360, 360}, 0, 0},
        {"320 x 240: the top right corner on screen", 360, {0, 0, 320, 240}, {0, 0, 320, 240}, -40, 0},
        {"narrower only", 360, {0, 0, 300, 600}, {0, 0, 300, 600}, -60, 120},
        {"lower only", 360, {0, 0, 600, 300}, {0, 0, 600, 300}, 120, 0},
        {"a top panel on a low screen", 360, {0, 0, 800, 400}, {0, 30, 800, 370}, 220, 30},
        {"a right panel on a narrow screen", 360, {0, 0, 400, 600}, {0, 0, 370, 600}, 10, 120},
        {"panels on a small screen", 360, {0, 0, 320, 240}, {10, 20, 300, 200}, -50, 20},
        {"the second of two screens", 360, {1920, 0, 320, 240}, {1920, 0, 320, 240}, 1880, 0},
        {"a doubled window on 1024 x 768", 720, {0, 0, 1024, 768}, {0, 0, 1024, 768}, 152, 24},
        {"no usable area known", 360, {0, 0, 320, 240}, {0, 0, 0, 0}, -40, 0},
    };
    for (const Case& c : cases) {
        const WindowPlace place = PlaceWindow(c.size, c.size, c.display, c.usable);
        EXPECT_EQ(place.X, c.x) << c.what;
        EXPECT_EQ(place.Y, c.y) << c.what;
        // The close box, game pixels 343 to 355 across and 5 to 17 down, on the usable area (a window of
        // twice the size has it at twice the place).
        const ScreenRect& area = c.usable.W > 0 ? c.usable : c.display;
        // The close box's game pixels scale with the window: 720 across gives scale 2 and pixels
        // 686 to 711.
        const int32_t scale = c.size / 360;
        EXPECT_GE(place.X + 343 * scale, area.X) << c.what;
        // 356 and 18 are one past the box's last pixel, so its right and bottom edges may touch
        // the area's.
        EXPECT_LE(place.X + 356 * scale, area.X + area.W) << c.what;
        EXPECT_GE(place.Y + 5 * scale, area.Y) << c.what;
        EXPECT_LE(place.Y + 18 * scale, area.Y + area.H) << c.what;
    }
}

} // namespace
} // namespace olv
