// The real file access: the start of a file read, replacements that never leave a damaged file, links,
// frozen files and read-only folders, the file-size limit and the leftovers of a killed save.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/PosixFiles.h"
#include "app/SdlPlatform.h"
#include "tests/support/Processes.h"
#include "tests/support/Required.h"

namespace olv {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class PosixFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/olv-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The permission cases leave read-only folders behind.
        const std::string command = "chmod -R u+w '" + dir + "' && rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    void Folder(const std::string& name) const { ASSERT_EQ(mkdir(Path(name).c_str(), 0755), 0) << name; }
    void Link(const std::string& name, const std::string& content) const {
        ASSERT_EQ(symlink(content.c_str(), Path(name).c_str()), 0) << name;
    }
    std::string Text(const std::string& name) const {
        std::vector<uint8_t> bytes;
        std::string error;
        const FileRead read = ReadFileStart(Path(name), 1 << 20, bytes, error);
        if (read != FileRead::Read) return read == FileRead::Missing ? "<missing>" : "<" + error + ">";
        return {bytes.begin(), bytes.end()};
    }
    mode_t Mode(const std::string& name) const {
        struct stat info {};
        return lstat(Path(name).c_str(), &info) == 0 ? info.st_mode : 0;
    }
    std::string LinkContent(const std::string& name) const {
        char content[4096];
        const ssize_t n = readlink(Path(name).c_str(), content, sizeof content);
        return n < 0 ? "<not a link>" : std::string(content, static_cast<size_t>(n));
    }
    // The names in a folder: a replacement leaves no temporary file behind.
    std::vector<std::string> Names(const std::string& folderName = ".") const {
        std::vector<std::string> names;
        DIR* folder = opendir(Path(folderName).c_str());
        if (folder == nullptr) return {"<no folder>"};
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(folder);
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

TEST_F(PosixFilesTest, ReadsOnlyTheStartAndTellsMissingFromUnreadable) {
    std::vector<uint8_t> bytes;
    std::string error;
    Put("a.dat", std::string("\x01\x00\xff", 3));
    EXPECT_EQ(ReadFileStart(Path("a.dat"), 28, bytes, error), FileRead::Read);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 255}));

    // 200 MB (sparse, so cheap to make): only the bytes asked for are read, not the whole file.
    Put("big.dat", std::string(28, 'x') + "after");
    ASSERT_EQ(truncate(Path("big.dat").c_str(), 200LL << 20), 0);
    const long long before = BytesReadSoFar();
    EXPECT_EQ(ReadFileStart(Path("big.dat"), 28, bytes, error), FileRead::Read);
    const long long after = BytesReadSoFar();
    EXPECT_EQ(bytes, Bytes(std::string(28, 'x')));
    if (before >= 0) {
        EXPECT_LT(after - before, 4096);
    }

    EXPECT_EQ(ReadFileStart(Path("none.dat"), 28, bytes, error), FileRead::Missing);
    Link("dangling.dat", "none.dat");
    EXPECT_EQ(ReadFileStart(Path("dangling.dat"), 28, bytes, error), FileRead::Missing);

    Folder("folder");
    EXPECT_EQ(ReadFileStart(Path("folder"), 28, bytes, error), FileRead::Failed);
    EXPECT_EQ(error, "Is a directory");

    // A FIFO would block a plain read for ever.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    EXPECT_EQ(ReadFileStart(Path("fifo"), 28, bytes, error), FileRead::Failed);
    EXPECT_EQ(error, "not a regular file");
    if (before < 0) OLV_MISSING("no /proc/self/io: whether a huge file was read whole went unchecked");
}

TEST_F(PosixFilesTest, ReplacesANewOrAnOldFileKeepingItsModeAndLeavesNoTemporaryFile) {
    EXPECT_EQ(ReplaceFile(Path("s.dat"), Bytes("first, longer content")), "");
    EXPECT_EQ(Text("s.dat"), "first, longer content");
    ASSERT_EQ(chmod(Path("s.dat").c_str(), 0640), 0);
    EXPECT_EQ(ReplaceFile(Path("s.dat"), Bytes("second")), "");
    EXPECT_EQ(Text("s.dat"), "second");
    EXPECT_EQ(Mode("s.dat") & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"s.dat"});
}

TEST_F(PosixFilesTest, LinksStayAndTheFileTheyLeadToIsReplacedBesideItself) {
    struct Case {
        std::string what;
        std::vector<std::pair<std::string, std::string>> links; // name -> content, the first is s.dat
        std::string target;                                     // the file that must get the bytes
        bool targetExists;
    };
    const std::string abs = dir + "/c2/other/real.dat";
    const Case cases[] = {
        {"a relative link", {{"c0/s.dat", "real.dat"}}, "c0/real.dat", true},
        {"a chain of relative links, each read from its own folder",
         {{"c1/s.dat", "sub/b.dat"}, {"c1/sub/b.dat", "../other/c.dat"}},
         "c1/other/c.dat",
         true},
        {"an absolute link", {{"c2/s.dat", abs}}, "c2/other/real.dat", true},
        {"a dangling link", {{"c3/s.dat", "other/new.dat"}}, "c3/other/new.dat", false},
    };
    for (const std::string folder : {"c0", "c1", "c1/sub", "c1/other", "c2", "c2/other", "c3", "c3/other"}) {
        Folder(folder);
    }
    for (const Case& c : cases) {
        for (const auto& [name, content] : c.links) Link(name, content);
        if (c.targetExists) Put(c.target, "old bytes of the target");

        EXPECT_EQ(ReplaceFile(Path(c.links[0].first), Bytes("new")), "") << c.what;
        EXPECT_EQ(Text(c.target), "new") << c.what;
        for (const auto& [name, content] : c.links) {
            EXPECT_EQ(LinkContent(name), content) << c.what;
        }
    }
    // Nothing but the links and the targets: the temporary files were beside the targets and are gone.
    EXPECT_EQ(Names("c1"), (std::vector<std::string>{"other", "s.dat", "sub"}));
    EXPECT_EQ(Names("c1/other"), std::vector<std::string>{"c.dat"});
    EXPECT_EQ(Names("c3/other"), std::vector<std::string>{"new.dat"});
}

// Two folders whose files are links to one file (through a chain, or dangling until the first save) share
// one lock, beside that file, as their saves replace that file: a second copy started in the other folder
// is kept out while the first holds it.
TEST_F(PosixFilesTest, FilesLinkedToOneFileShareItsLock) {
    for (const std::string folder : {"a", "b", "b/sub", "shared"}) Folder(folder);
    Link("a/s.dat", "../shared/real.dat");
    Link("b/sub/step.dat", dir + "/shared/real.dat");
    Link("b/s.dat", "sub/step.dat");
    Link("a/new.dat", "../shared/new.dat"); // dangling: the file is made by the first save
    Link("b/new.dat", "../shared/new.dat");
    Put("shared/real.dat", "kept");
    for (const std::string name : {"s.dat", "new.dat"}) {
        std::string error;
        bool heldElsewhere = false;
        const int first = LockFileOf(Path("a/" + name), 0, error);
        ASSERT_GE(first, 0) << name << ": " << error;
        EXPECT_EQ(LockFileOf(Path("b/" + name), 0, error, &heldElsewhere), -1) << name;
        EXPECT_TRUE(heldElsewhere) << name << ": " << error;
        close(first);
        const int second = LockFileOf(Path("b/" + name), 0, error);
        EXPECT_GE(second, 0) << name << ": " << error;
        close(second);
    }
    EXPECT_EQ(Names("a"), (std::vector<std::string>{"new.dat", "s.dat"})) << "no lock beside the links";
    EXPECT_EQ(Names("shared"), (std::vector<std::string>{".new.dat.lock", ".real.dat.lock", "real.dat"}));
}

// What the recording platform's full disk stands for: on a file system with no room left, a file with
// bytes cannot be replaced (the old one stays whole), and a file replaced by an empty one can, since it
// takes no room. A small file system of its own, mounted in a mount namespace of the child's own.
TEST_F(PosixFilesTest, OnAFullDiskOnlyAnEmptyFileCanBeWritten) {
    const std::string said = InChild(dir, false, [&] {
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare");
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("olv-full", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return std::string("mount");
        }
        Checks checks;
        Put("s.dat", "the kept settings");
        Put("g.dat", "the kept game");
        // The rest of the room taken, a page at a time.
        const int fill = open(Path("fill").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::vector<char> page(4096, 'x');
        while (write(fill, page.data(), page.size()) > 0) {}
        checks.Equal(std::string(std::strerror(errno)), std::string("No space left on device"), "filled");
        close(fill);
        checks.Equal(ReplaceFile(Path("s.dat"), Bytes("new settings")),
                     std::string("No space left on device"), "bytes");
        checks.Equal(Text("s.dat"), std::string("the kept settings"), "bytes: the old file");
        checks.Equal(ReplaceFile(Path("g.dat"), {}), std::string(""), "empty");
        checks.Equal(Text("g.dat"), std::string(""), "empty: the new file");
        umount(dir.c_str());
        return checks.failures;
    });
    if (said == "unshare" || said == "mount") OLV_MISSING("a file system of the test's own (" << said << ")");
    EXPECT_EQ(said, "");
}

TEST_F(PosixFilesTest, FailureNamesTheReasonAndKeepsTheOldFileWhole) {
    // No folder to put the file in.
    EXPECT_EQ(ReplaceFile(Path("missing/s.dat"), Bytes("x")), "No such file or directory");

    // A folder where the file should be.
    Folder("s.dat");
    EXPECT_EQ(ReplaceFile(Path("s.dat"), Bytes("x")), "Is a directory");
    ASSERT_EQ(rmdir(Path("s.dat").c_str()), 0);

    // A FIFO, or a device through a link, is never replaced by a regular file.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    Link("s.dat", "fifo");
    EXPECT_EQ(ReplaceFile(Path("s.dat"), Bytes("x")), "not a regular file");
    EXPECT_TRUE(S_ISFIFO(Mode("fifo")));
    Link("null.dat", "/dev/null");
    EXPECT_EQ(ReplaceFile(Path("null.dat"), Bytes("x")), "not a regular file");

    // Links that lead round in a circle.
    Link("loop1.dat", "loop2.dat");
    Link("loop2.dat", "loop1.dat");
    EXPECT_EQ(ReplaceFile(Path("loop1.dat"), Bytes("x")), "Too many levels of symbolic links");
    EXPECT_EQ(LinkContent("loop1.dat"), "loop2.dat");
}

TEST_F(PosixFilesTest, TemporaryFilesLeftByAKilledSaveAreRemovedAndNothingElse) {
    Put("s.dat", "old");
    const std::vector<std::string> kept = {
        ".other.dat.AbC123", // another file's
        ".s.dat.Ab-123",     // not six letters or digits
        ".s.dat.AbC1234",    //
        ".s.dat.tmp1",       //
        "s.dat.AbC123",      // no leading dot
        ".s.dat.Locked",     // a save running now in another copy of the game holds its lock
    };
    for (const std::string& name : kept) Put(name, "x");
    Put(".s.dat.AbC123", "left by a killed save");
    Put(".s.dat.zz9zz9", "");
    Folder(".s.dat.dir123");
    const int running = open(Path(".s.dat.Locked").c_str(), O_RDONLY);
    ASSERT_EQ(flock(running, LOCK_EX), 0);

    EXPECT_EQ(ReplaceFile(Path("s.dat"), Bytes("new")), "");
    close(running);
    EXPECT_EQ(Text("s.dat"), "new");
    std::vector<std::string> expected = kept;
    expected.push_back(".s.dat.dir123"); // a folder is no file of ours
    expected.push_back("s.dat");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

// Two copies of the game saving at the same time in one folder: each clears stale temporary files
// before it writes its own, and must never take the other's new one for stale. When a new file could be
// seen unlocked, a few dozen saves each were enough for one to fail.
TEST_F(PosixFilesTest, TwoCopiesSavingAtOnceBothSucceed) {
    constexpr int kSaves = 300;
    const auto saver = [&](uint8_t mark) {
        return StartInChild(dir, false, [&, mark] {
            std::string failures;
            for (int i = 0; i < kSaves && failures.size() < 200; ++i) {
                const std::string error = ReplaceFile(Path("s.dat"), std::vector<uint8_t>(28, mark));
                if (!error.empty()) failures += "save " + std::to_string(i) + ": " + error + "\n";
            }
            return failures;
        });
    };
    // Both children from this thread, running at once.
    const Child a = saver('a');
    const Child b = saver('b');
    const std::string saidA = FinishChild(a);
    const std::string saidB = FinishChild(b);
    EXPECT_EQ(saidA, "");
    EXPECT_EQ(saidB, "");
    const std::string text = Text("s.dat");
    EXPECT_TRUE(text == std::string(28, 'a') || text == std::string(28, 'b')) << text;
    EXPECT_EQ(Names(), std::vector<std::string>{"s.dat"});
}

// The program's own signal set-up: a save beyond the file-size limit fails with its reason and the
// program lives on (by default SIGXFSZ would kill it).
TEST_F(PosixFilesTest, FileSizeLimitIsASaveErrorNotADeath) {
    Put("s.dat", "old bytes");
    const std::string said = InChild(dir, false, [&] {
        Checks checks;
        SdlPlatform::CatchQuitSignals();
        const rlimit none{0, 0};
        checks.Expect(setrlimit(RLIMIT_FSIZE, &none) == 0, "setrlimit");
        checks.Equal(ReplaceFile(Path("s.dat"), std::vector<uint8_t>(28, 7)), std::string("File too large"),
                     "the save");
        return checks.failures;
    });
    EXPECT_EQ(said, "");
    EXPECT_EQ(Text("s.dat"), "old bytes");
    EXPECT_EQ(Names(), std::vector<std::string>{"s.dat"});
}

// As an ordinary user, whom permissions bind: a frozen file stays, a read-only folder is written through
// its writable file in place.
TEST_F(PosixFilesTest, PermissionsOfAnOrdinaryUserAreRespected) {
    const std::string said = InChild(dir, true, [&] {
        Checks checks;
        const std::string old40 = "forty bytes of an older and longer file!";
        const std::vector<uint8_t> fresh(28, 'n');
        // The case is real only if this process cannot write a read-only file.
        Put("probe", "");
        chmod(Path("probe").c_str(), 0444);
        checks.Expect(open(Path("probe").c_str(), O_WRONLY) < 0, "the child may write a 0444 file");
        unlink(Path("probe").c_str());

        // 1. A file frozen read-only, in a writable folder: not replaced.
        Folder("frozen");
        Put("frozen/s.dat", old40);
        chmod(Path("frozen/s.dat").c_str(), 0444);
        checks.Equal(ReplaceFile(Path("frozen/s.dat"), fresh), std::string("Permission denied"), "frozen");
        checks.Equal(Text("frozen/s.dat"), old40, "frozen: the bytes");
        checks.Equal(Mode("frozen/s.dat") & 07777, 0444u, "frozen: the mode");
        checks.Equal(Names("frozen"), std::vector<std::string>{"s.dat"}, "frozen: the folder");

        // 2. A read-only folder with a writable file: rewritten in place, cut to its new length.
        Folder("locked");
        Put("locked/s.dat", old40);
        struct stat before {};
        stat(Path("locked/s.dat").c_str(), &before);
        chmod(Path("locked").c_str(), 0555);
        checks.Equal(ReplaceFile(Path("locked/s.dat"), fresh), std::string(""), "locked folder");
        checks.Equal(Text("locked/s.dat"), std::string(28, 'n'), "locked folder: the bytes");
        struct stat after {};
        stat(Path("locked/s.dat").c_str(), &after);
        checks.Equal(after.st_ino, before.st_ino, "locked folder: the same file");

        // 3. The same through a link from a writable folder.
        Link("linked.dat", "locked/s.dat");
        checks.Equal(ReplaceFile(Path("linked.dat"), Bytes("linked")), std::string(""), "link");
        checks.Equal(Text("locked/s.dat"), std::string("linked"), "link: the bytes");
        checks.Equal(LinkContent("linked.dat"), std::string("locked/s.dat"), "link: kept");

        // 4. A read-only folder without the file, or with a frozen one: nothing can be saved.
        Folder("empty");
        chmod(Path("empty").c_str(), 0555);
        checks.Equal(ReplaceFile(Path("empty/s.dat"), fresh), std::string("Permission denied"), "empty");
        checks.Equal(Names("empty"), std::vector<std::string>{}, "empty: the folder");
        chmod(Path("locked/s.dat").c_str(), 0444);
        checks.Equal(ReplaceFile(Path("locked/s.dat"), fresh), std::string("Permission denied"), "both");
        checks.Equal(Text("locked/s.dat"), std::string("linked"), "both: the bytes");
        return checks.failures;
    });
    EXPECT_EQ(said, "");
}

} // namespace
} // namespace olv
