// The committed assets are exactly what the generator makes: it is deterministic and assets/ is current.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tools/assetgen/Generator.h"

namespace olv {
namespace {

TEST(Generator, MakesTheCommittedFilesByteForByte) {
    const auto files = assetgen::GenerateAll();
    EXPECT_EQ(files.size(), 7u + 2u + 3u + 15u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.FileName);
        std::ifstream in(std::string(OLV_ASSETS_DIR) + "/" + file.FileName, std::ios::binary);
        ASSERT_TRUE(in) << "missing from assets/: run olvendra-assetgen assets";
        const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
        EXPECT_TRUE(stored == file.Bytes)
            << "differs from the generator's output: run olvendra-assetgen assets";
    }
}

} // namespace
} // namespace olv
