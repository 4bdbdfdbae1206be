// The game's words in one of its languages for the length of a test, from the catalogues the build
// compiled (po/), and back to English after it.
#pragma once

#include <string>

namespace olv::test {

// The folder of the build's catalogues: LANGUAGE/LC_MESSAGES/olvendra.mo.
std::string BuildCatalogues();

class InLanguage {
public:
    // Uses the build's catalogue of `language` ("de", "pt_BR"); a test fails when it cannot be read.
    explicit InLanguage(const std::string& language);
    ~InLanguage();
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

} // namespace olv::test
