// The build's catalogues read into use for a test.
#include "tests/support/Languages.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/platform/Translation.h"

namespace olv::test {

std::string BuildCatalogues() {
    return OLV_BUILD_CATALOGUES;
}

InLanguage::InLanguage(const std::string& language) {
    const std::string path = BuildCatalogues() + "/" + language + "/LC_MESSAGES/olvendra.mo";
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto catalogue = std::make_unique<Catalogue>();
    std::string error;
    EXPECT_TRUE(catalogue->Read(bytes, error)) << path << ": " << error;
    UseCatalogue(std::move(catalogue));
}

InLanguage::~InLanguage() {
    UseCatalogue(nullptr);
}

} // namespace olv::test
