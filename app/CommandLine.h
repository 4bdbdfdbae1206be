// The command line of the game: its options, the help and version texts and the usage on an error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace olv {

struct CommandLine {
    enum class Action { Play, Help, Version, Usage };
    Action Do = Action::Play;
    int32_t Scale = 0; // --scale N, 1 to 4; 0 when not given
    bool Mute = false;
    bool Speak = false; // --speak
    std::string Error;  // with Usage: what was wrong, one line
};

// The arguments after the program's name. An error anywhere wins, then --help, then --version.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What the program is, its options, how the scale is chosen and where the settings are kept.
std::string HelpText();
// "olvendra" and the version of the build.
std::string VersionText();
// The short synopsis printed after an error.
std::string UsageText();

} // namespace olv
