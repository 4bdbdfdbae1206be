// The command line of the game: its options, the help and version texts and the usage on an error.
#include "app/CommandLine.h"

#include "app/Scale.h"
#include "app/platform/Translation.h"

#ifndef OLV_VERSION
#error "OLV_VERSION is set by the build from the project's version"
#endif

namespace olv {

namespace {

bool SetScale(const std::string& value, CommandLine& line) {
    line.Scale = ParseScale(value);
    if (line.Scale != 0) return true;
    // TRANSLATORS: an error on the command line, after "olvendra: "; %2$s is what the player gave.
    line.Error = Format(_("--scale takes a whole number from 1 to %1$d, not \"%2$s\""), {kMaxScale, value});
    return false;
}

// One argument, with the one after it for "--scale N"; false with line.Error set on a mistake.
bool TakeArgument(const std::vector<std::string>& args, size_t& i, CommandLine& line, bool& help,
                  bool& version) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
        help = true;
    } else if (arg == "--version") {
        version = true;
    } else if (arg == "--mute") {
        line.Mute = true;
    } else if (arg == "--speak") {
        line.Speak = true;
    } else if (arg == "--scale") {
        if (i + 1 == args.size()) {
            // TRANSLATORS: an error on the command line, after "olvendra: ".
            line.Error = Format(_("--scale needs a number from 1 to %1$d"), {kMaxScale});
            return false;
        }
        return SetScale(args[++i], line);
    } else if (arg.rfind("--scale=", 0) == 0) {
        return SetScale(arg.substr(8), line);
    } else {
        line.Error = Format(
            // TRANSLATORS: errors on the command line, after "olvendra: "; %1$s is what the player gave.
            arg.rfind('-', 0) == 0 ? _("unknown option \"%1$s\"") : _("unexpected argument \"%1$s\""), {arg});
        return false;
    }
    return true;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool help = false;
    bool version = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!TakeArgument(args, i, line, help, version)) {
            line.Do = CommandLine::Action::Usage;
            return line;
        }
    }
    if (help) {
        line.Do = CommandLine::Action::Help;
    } else if (version) {
        line.Do = CommandLine::Action::Version;
    }
    return line;
}

std::string UsageText() {
    // TRANSLATORS: the options stay as they are; the second line's "olvendra" stands under the first's.
    return _("Usage: olvendra [--scale N] [--mute] [--speak]\n"
             "       olvendra --help | --version\n");
}

std::string VersionText() {
    return std::string("olvendra ") + OLV_VERSION + "\n";
}

std::string HelpText() {
    // Each part of the help is a message of its own in the catalogues.
    std::string text = UsageText() + "\n";
    // TRANSLATORS: the help's lines are at most 95 characters wide; the options, keys, variables and file
    // names in it stay as they are.
    text += _("Olvendra is a Reversi game in a small window: play the computer at three strengths, or a\n"
              "friend on the same board, and win new board pictures.\n");
    text += "\n";
    // TRANSLATORS: in the options' list each option's text begins at the 15th column, as in the English.
    text += _("Options:\n");
    text +=
        _("  --scale N   show every pixel of the game as an N x N block, N from 1 to 4, in a window of\n"
          "              360N x 360N pixels. Without it the scale comes from OLVENDRA_SCALE; on an X11\n"
          "              desktop then from GDK_SCALE, then from the Xft.dpi resource (dpi / 96, rounded);\n"
          "              else it is 1. It is lowered until the window fits the screen.\n");
    text += _("  --mute      no sound at all; the sound device is not opened\n");
    text += _("  --speak     say every step aloud through the desktop's speech service (speech-dispatcher),\n"
              "              for playing without seeing the board; S turns speech on and off in the game,\n"
              "              V brief or full words, + and - make it faster and slower, and the choices\n"
              "              are kept. Speech starts by itself when the desktop reports a running screen\n"
              "              reader.\n");
    text += _("  --help      show this text and end\n");
    text += _("  --version   show the name and version and end\n");
    text += "\n";
    text +=
        // TRANSLATORS: name the keys as the keyboards of your language label them (Ctrl, Shift, Backspace,
        // Escape, Home, End); the letters are the keys' own (S, V, I, L, M, W, P, H, U, R, Q), and "f5d6c3"
        // is a game's record, which stays as it is.
        _("Keys: in the menu Up/Down and Enter; in a game the arrow keys and Enter, or type a square\n"
          "  (d3); Backspace, U or Ctrl+Z takes a move back (also from the result); R, Ctrl+Y or\n"
          "  Ctrl+Shift+Z plays it again; H shows a hint; Ctrl+C copies the game's record (f5d6c3) and\n"
          "  Ctrl+V opens the one on the clipboard; Escape goes back to the title, where Escape or Q\n"
          "  ends the game; Ctrl+Q ends it anywhere. By ear, at any moment: S speech on and off, V brief\n"
          "  or full words, + and - make speech faster and slower, I the counts and whose turn,\n"
          "  L the legal squares, M the last moves, W where the cursor is, Shift and an arrow read the\n"
          "  board to its edge, P the last sentence again, Control stops speaking.\n");
    text += _("  Review, on the result: Left and Right (or the mouse wheel) step through the game, Home\n"
              "  and End go to its start and end; each step marks the best square by perfect play and the\n"
              "  discs the move gave away, exact over the last 20 empty squares.\n");
    text += "\n";
    text += _("Settings: the options and the boards won are kept in the file olvend.dat in the current\n"
              "directory, and a game in progress in olvend.game beside it: after any end but the close\n"
              "box or Escape, the first click on the title goes back into it. A second copy started in\n"
              "the same directory while the first runs keeps none of its own games there. The choices of\n"
              "speech are kept beside them, in olvend-speech.dat. The application menu's entry starts the\n"
              "game in $XDG_CONFIG_HOME/olvendra (usually ~/.config/olvendra).\n");
    return text;
}

} // namespace olv
