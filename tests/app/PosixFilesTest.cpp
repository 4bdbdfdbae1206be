// The real file access: whole reads, and replacements that never leave a damaged file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/PosixFiles.h"

namespace olv {
namespace {

class PosixFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/olv-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::vector<uint8_t> Read(const std::string& name) const {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_EQ(ReadWholeFile(Path(name), bytes, error), FileRead::Read) << error;
        return bytes;
    }
    // The names in the folder: a replacement leaves no temporary file behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        DIR* folder = opendir(dir.c_str());
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(folder);
        return names;
    }

    std::string dir;
};

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST_F(PosixFilesTest, ReadsWholeFilesAndTellsMissingFromUnreadable) {
    Put("a.dat", std::string("\x01\x00\xff", 3));
    EXPECT_EQ(Read("a.dat"), (std::vector<uint8_t>{1, 0, 255}));

    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_EQ(ReadWholeFile(Path("none.dat"), bytes, error), FileRead::Missing);

    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
    EXPECT_EQ(ReadWholeFile(Path("folder"), bytes, error), FileRead::Failed);
    EXPECT_EQ(error, "Is a directory");

    // A FIFO would block a plain read for ever.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    EXPECT_EQ(ReadWholeFile(Path("fifo"), bytes, error), FileRead::Failed);
    EXPECT_EQ(error, "not a regular file");
}

TEST_F(PosixFilesTest, ReplacesANewOrAnOldFileAndLeavesNoTemporaryFile) {
    EXPECT_EQ(ReplaceFile(Path("s.dat"), Bytes("first, longer content")), "");
    EXPECT_EQ(Read("s.dat"), Bytes("first, longer content"));
    EXPECT_EQ(ReplaceFile(Path("s.dat"), Bytes("second")), "");
    EXPECT_EQ(Read("s.dat"), Bytes("second"));
    EXPECT_EQ(Names(), std::vector<std::string>{"s.dat"});
}

TEST_F(PosixFilesTest, FailureNamesTheReasonAndKeepsTheOldFileWhole) {
    // No folder to put the file in.
    EXPECT_EQ(ReplaceFile(Path("missing/s.dat"), Bytes("x")), "No such file or directory");

    // A folder where the file should be.
    ASSERT_EQ(mkdir(Path("s.dat").c_str(), 0755), 0);
    EXPECT_EQ(ReplaceFile(Path("s.dat"), Bytes("x")), "Is a directory");
    ASSERT_EQ(rmdir(Path("s.dat").c_str()), 0);

    // A write that fails midway, even for root: files may not grow beyond 10 bytes.
    Put("s.dat", "old bytes");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string reason = ReplaceFile(Path("s.dat"), std::vector<uint8_t>(28, 7));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(Read("s.dat"), Bytes("old bytes"));
    EXPECT_EQ(Names(), std::vector<std::string>{"s.dat"});
}

} // namespace
} // namespace olv
