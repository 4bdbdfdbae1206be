# cmake -DOUTPUT=Catalogues.cpp -DLANGUAGES=de;fr -DCATALOGUES=de.mo;fr.mo -P EmbedCatalogues.cmake
# The page's catalogues as byte arrays (web/Catalogues.h): the page has no files to read them from.
set(arrays "")
set(entries "")
foreach(language catalogue IN ZIP_LISTS LANGUAGES CATALOGUES)
  file(READ ${catalogue} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Lines of some 100 characters.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){20})" "\\1\n    " bytes "${bytes}")
  string(MAKE_C_IDENTIFIER ${language} name)
  string(APPEND arrays "const uint8_t k_${name}[] = {\n    ${bytes}\n};\n")
  string(APPEND entries "    {\"${language}\", k_${name}, sizeof k_${name}},\n")
endforeach()
list(LENGTH LANGUAGES count)
file(WRITE ${OUTPUT}.new "// Made by po/EmbedCatalogues.cmake from the compiled catalogues of po/: not to be edited.
#include \"web/Catalogues.h\"

namespace olv {
namespace {

${arrays}
} // namespace

const EmbeddedCatalogue kCatalogues[] = {
${entries}};
const size_t kCatalogueCount = ${count};

} // namespace olv
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
