// The player's language on the desktop: the catalogue the environment asks for, found by the game itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace olv {

// The languages the environment asks for, the most wanted first, as gettext reads them: the list in
// LANGUAGE (colon-separated), unless the locale of messages is C or POSIX; else that locale itself, the
// first set of LC_ALL, LC_MESSAGES and LANG. `variable` gives a variable's value, nullptr when unset.
std::vector<std::string> LanguagesWanted(const std::function<const char*(const char*)>& variable);

// Where the compiled catalogues are looked for: beside the program as the install puts them
// (<bindir>/../share/locale), and so in the build tree.
std::string CatalogueFolder();

// At the start: the locale's messages and character types follow the environment (the system's own
// messages, such as a file error's, then come in the player's language where the system has it; numbers
// are read as in C still); the catalogue of the language wanted is read from `folder` and used, English
// when there is none. A catalogue that cannot be read earns one line on stderr.
void UsePlayersLanguage(const std::string& folder);

} // namespace olv
