// The catalogues of the game's words compiled into the page (the build makes them from po/, see
// po/EmbedCatalogues.cmake): the page reads them as the desktop reads its installed files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace olv {

struct EmbeddedCatalogue {
    const char* Name;     // "de", "pt_BR": the language, as po/LINGUAS names it
    const uint8_t* Bytes; // the compiled catalogue (.mo)
    size_t Size;
};

// One for each language of po/LINGUAS.
extern const EmbeddedCatalogue kCatalogues[];
extern const size_t kCatalogueCount;

} // namespace olv
