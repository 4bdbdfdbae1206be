// The program entry: the command line, the SDL2 platform, the game window, its event loop and its end.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/SdlPlatform.h"
#include "app/Unit1.h"
#include "app/platform/Translation.h"

namespace {

int Play(const olv::CommandLine& line) {
    olv::SdlPlatform::CatchQuitSignals();
    olv::SdlOptions options;
    options.Scale = line.Scale;
    options.Mute = line.Mute;
    options.Speak = line.Speak;
    olv::SdlPlatform platform(options);
    std::string error;
    // No window exists yet, so the reason can only go to the terminal.
    if (!platform.Open(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!platform.LoadAssets(error)) {
        // TRANSLATORS: the title of the message box that says why the game cannot start.
        platform.ShowError(olv::_("Olvendra cannot start"), error);
        return 1;
    }
    olv::TForm1 Form1(platform);
    // A missing picture has been reported; the settings file is left as it was.
    if (!Form1.FormCreate()) return 1;
    platform.Run();
    // Everything was saved when it changed; a failure of this last save has been reported, and the status
    // tells a script that the file may not hold the latest settings.
    return Form1.FormDestroy() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The player's language first: the command line's mistakes are told in it too.
    olv::UsePlayersLanguage(olv::CatalogueFolder());
    const olv::CommandLine line = olv::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.Do) {
    case olv::CommandLine::Action::Help:
        std::fputs(olv::HelpText().c_str(), stdout);
        return 0;
    case olv::CommandLine::Action::Version:
        std::fputs(olv::VersionText().c_str(), stdout);
        return 0;
    case olv::CommandLine::Action::Usage:
        // 2, as other command-line programs do for a mistake in their arguments.
        std::fprintf(stderr, "olvendra: %s\n%s%s\n", line.Error.c_str(), olv::UsageText().c_str(),
                     // TRANSLATORS: the last line after a mistake on the command line.
                     olv::_("Try \"olvendra --help\" for more."));
        return 2;
    case olv::CommandLine::Action::Play:
        break;
    }
    return Play(line);
}
