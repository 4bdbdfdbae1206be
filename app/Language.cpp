// The player's language on the desktop: the languages the environment asks for and their catalogue.
#include "app/Language.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "app/platform/Translation.h"

#ifndef OLV_CATALOGUES_FROM_PROGRAM
#error "OLV_CATALOGUES_FROM_PROGRAM is set by the build: the catalogues' folder relative to the program's"
#endif

namespace olv {

namespace {

// The name under which the install and the build keep the game's catalogues.
constexpr char kDomain[] = "olvendra";

std::string CatalogueFile(const std::string& folder, const std::string& name) {
    return folder + "/" + name + "/LC_MESSAGES/" + kDomain + ".mo";
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::vector<std::string> LanguagesWanted(const std::function<const char*(const char*)>& variable) {
    const auto value = [&](const char* name) {
        const char* text = variable(name);
        return std::string(text != nullptr ? text : "");
    };
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    // C and POSIX ask for the program's own words: LANGUAGE then counts for nothing (as in gettext, so that
    // LC_ALL=C gives a script the English it can read).
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    const std::string list = value("LANGUAGE");
    if (list.empty()) return {locale};
    return SplitAt(list, ':');
}

std::string CatalogueFolder() {
    std::string program(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size() - 1);
    if (length <= 0) return "";
    program.resize(static_cast<size_t>(length));
    return program.substr(0, program.rfind('/')) + "/" + OLV_CATALOGUES_FROM_PROGRAM;
}

void UsePlayersLanguage(const std::string& folder) {
    // Numbers (LC_NUMERIC) stay C's: a German locale would make strtod read the X server's "1.5" as 1.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    const std::string name = ChooseCatalogue(LanguagesWanted(std::getenv), [&](const std::string& language) {
        return IsFile(CatalogueFile(folder, language));
    });
    if (name.empty()) {
        UseCatalogue(nullptr);
        return;
    }
    const std::string path = CatalogueFile(folder, name);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto catalogue = std::make_unique<Catalogue>();
    std::string error = in.bad() ? "it cannot be read" : "";
    if (error.empty() && catalogue->Read(bytes, error)) {
        UseCatalogue(std::move(catalogue));
        return;
    }
    // In English: the catalogue that would have said it in the player's language is the one at fault.
    std::fprintf(stderr, "Olvendra: the catalogue \"%s\" is damaged (%s); the game speaks English.\n",
                 path.c_str(), error.c_str());
    UseCatalogue(nullptr);
}

} // namespace olv
