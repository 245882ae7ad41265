/*
 * Tests core::replaceFile and replaceFileWithBytes, which swap in a file's whole new contents and
 * report a FileReplaceOutcome. Most checks inspect the folder after each call: only the target may
 * change, no temporary file may be left, an existing file's permissions survive, links are
 * followed to the file they end at, and anything other than a regular file or a free name is
 * refused. replaceFile's result is used both as a bool and through its outcome field, while
 * replaceFileWithBytes is checked only as a bool.
 */
#include "core/document/file_replacement.h"

#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using core::FileReplaceOutcome;
using test_support::readFile;
using test_support::writeFile;

// Sorted so comparisons with an expected list don't hang on the order the directory yields
// entries; a leftover temporary file would show up here.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the permission and special bits of st_mode and drops the file type, so results compare
// directly with modes such as 0640.
unsigned permissionsOf(const fs::path& path)
{
    struct stat status {};
    // A failed stat fails the test but still returns the zeroed mode.
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

TEST(FileReplacement, ReplacesAFileWholeAndLeavesNothingElse)
{
    test_support::TempDir dir;
    const fs::path target = dir.file("out.txt");
    writeFile(target, "old");
    ASSERT_TRUE(core::replaceFile(target, "new contents"));
    EXPECT_EQ(readFile(target), "new contents");
    // The target is the only entry left, so a successful replace leaves no temporary file.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.txt"});

    // A name that does not exist yet is created.
    ASSERT_TRUE(core::replaceFileWithBytes(dir.file("fresh.txt"), "made"));
    EXPECT_EQ(readFile(dir.file("fresh.txt")), "made");
}

TEST(FileReplacement, APlantedPartFileIsNeverOpened)
{
    // A link where the old scheme put its partial file, and a stale partial file.
    test_support::TempDir dir;
    writeFile(dir.file("victim.txt"), "someone else's");
    fs::create_symlink(dir.file("victim.txt"), dir.file("p.sdf.part"));
    writeFile(dir.file("q.sdf.part"), "stale");

    // Both succeed although p.sdf.part is a link and q.sdf.part already exists, so writing neither
    // opens those names nor trips over them.
    ASSERT_EQ(core::replaceFile(dir.file("p.sdf"), "exported").outcome, FileReplaceOutcome::Replaced);
    ASSERT_EQ(core::replaceFile(dir.file("q.sdf"), "exported").outcome, FileReplaceOutcome::Replaced);

    // The link's target is untouched, so nothing was written through p.sdf.part.
    EXPECT_EQ(readFile(dir.file("victim.txt")), "someone else's");
    EXPECT_FALSE(fs::is_symlink(dir.file("p.sdf")));
    EXPECT_EQ(readFile(dir.file("p.sdf")), "exported");
    // The link and the stale file both stay where they were, neither removed nor reused.
    EXPECT_TRUE(fs::is_symlink(dir.file("p.sdf.part")));
    EXPECT_EQ(readFile(dir.file("q.sdf.part")), "stale");
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"p.sdf", "p.sdf.part", "q.sdf", "q.sdf.part", "victim.txt"}));
}

TEST(FileReplacement, AReplacedFileKeepsItsPermissions)
{
    test_support::TempDir dir;
    // Each mode is applied to the same target in turn, and the replace must leave that mode in
    // place.
    for (const unsigned mode : {0600u, 0640u, 0604u, 0755u}) {
        SCOPED_TRACE(mode);
        const fs::path target = dir.file("kept.tsfm");
        writeFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_EQ(core::replaceFile(target, "new").outcome, FileReplaceOutcome::Replaced);
        EXPECT_EQ(permissionsOf(target), mode);
    }

    // A new file gets what the user's file-creation mask allows, as any other.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_EQ(core::replaceFile(dir.file("new.tsfm"), "new").outcome, FileReplaceOutcome::Replaced);
    // A fresh file gets 0666 less the mask; with a mask of 022 that is 0644.
    EXPECT_EQ(permissionsOf(dir.file("new.tsfm")), 0666u & ~mask);
}

TEST(FileReplacement, ATargetThatIsALinkIsWrittenThrough)
{
    test_support::TempDir dir;
    fs::create_directory(dir.file("real"));
    writeFile(dir.file("real/named.sdf"), "old");
    ASSERT_EQ(::chmod(dir.file("real/named.sdf").c_str(), 0600), 0);
    // A relative link, and a link to that link.
    fs::create_symlink("real/named.sdf", dir.file("link.sdf"));
    fs::create_symlink(dir.file("link.sdf"), dir.file("link-to-link.sdf"));

    // Two levels of link are followed to real/named.sdf.
    ASSERT_EQ(core::replaceFile(dir.file("link-to-link.sdf"), "new").outcome, FileReplaceOutcome::Replaced);
    // Both links are still links, so the file they end at was rewritten rather than a link being
    // swapped for a plain file.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.sdf")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link-to-link.sdf")));
    EXPECT_EQ(readFile(dir.file("real/named.sdf")), "new");
    // The real file keeps its 0600 mode.
    EXPECT_EQ(permissionsOf(dir.file("real/named.sdf")), 0600u);
    // The folder the links lead to holds no temporary file either.
    EXPECT_EQ(namesIn(dir.file("real")), std::vector<std::string>{"named.sdf"});

    // A link to a file not made yet makes that file.
    fs::create_symlink("real/later.sdf", dir.file("later.sdf"));
    // A dangling link is followed too: its missing target is created and the link stays.
    ASSERT_EQ(core::replaceFile(dir.file("later.sdf"), "made").outcome, FileReplaceOutcome::Replaced);
    EXPECT_TRUE(fs::is_symlink(dir.file("later.sdf")));
    EXPECT_EQ(readFile(dir.file("real/later.sdf")), "made");
}

TEST(FileReplacement, ANameAsLongAsTheSystemAllowsIsWritten)
{
    test_support::TempDir dir;
    // Names of 251 and 255 bytes, the second at the usual single-name limit on Linux file systems;
    // both must be written.
    for (const std::size_t length : {251u, 255u}) {
        SCOPED_TRACE(length);
        // length - 4 characters plus ".sdf" gives a name of exactly length bytes.
        const fs::path target = dir.file(std::string(length - 4, 'n') + ".sdf");
        ASSERT_EQ(core::replaceFile(target, "long").outcome, FileReplaceOutcome::Replaced);
        EXPECT_EQ(readFile(target), "long");
    }
}

// Each cause is told apart: a name too long is no full disk.
TEST(FileReplacement, AFailureSaysWhyAndLeavesNoTemporaryFile)
{
    struct Case {
        const char* what;
        std::string target;  // inside the test folder
        FileReplaceOutcome outcome;
    };
    // 252 characters plus ".sdf" makes 256 bytes, one over the limit; the second case puts the
    // overlong part on a folder instead.
    const Case cases[] = {
        {"a name of 256 bytes", std::string(252, 'n') + ".sdf", FileReplaceOutcome::NameTooLong},
        {"a folder name of 256 bytes", std::string(256, 'f') + "/out.sdf", FileReplaceOutcome::NameTooLong},
        {"a missing folder", "missing/out.sdf", FileReplaceOutcome::FolderMissing},
        {"a path through a file", "plain/out.sdf", FileReplaceOutcome::PathThroughFile},
        {"a link to a path through a file", "through-plain.sdf", FileReplaceOutcome::PathThroughFile},
        {"a link into a missing folder", "into-missing.sdf", FileReplaceOutcome::FolderMissing},
        {"a loop of links", "loop-a", FileReplaceOutcome::NotWritten},
    };
    test_support::TempDir dir;
    writeFile(dir.file("plain"), "kept");
    // A relative link whose path runs through the regular file plain, which cannot hold entries.
    fs::create_symlink("plain/out.sdf", dir.file("through-plain.sdf"));
    fs::create_symlink("missing/out.sdf", dir.file("into-missing.sdf"));
    // Two links naming each other, so resolving either never ends; only NotWritten is expected
    // here.
    fs::create_symlink(dir.file("loop-b"), dir.file("loop-a"));
    fs::create_symlink(dir.file("loop-a"), dir.file("loop-b"));
    // Snapshot taken after setup, so each failed call must leave the folder exactly as it was.
    const std::vector<std::string> before = namesIn(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::replaceFile(dir.path() / c.target, "x").outcome, c.outcome);
        // The bytes variant fails on the same paths.
        EXPECT_FALSE(core::replaceFileWithBytes(dir.path() / c.target, "x"));
        EXPECT_EQ(namesIn(dir.path()), before);
        // The file the failing paths run through keeps its contents.
        EXPECT_EQ(readFile(dir.file("plain")), "kept");
    }
}

// Moving a file over a pipe or a device would leave a plain file in its place; run
// with full rights, a link to /dev/null would have replaced the system's own.
TEST(FileReplacement, OnlyARegularFileOrAFreeNameIsReplaced)
{
    test_support::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.smi").c_str(), 0644), 0);
    // A link to the pipe must be refused just as the pipe itself is.
    fs::create_symlink("pipe.smi", dir.file("link-to-pipe.smi"));
    // Nothing is written through the link when the system's own device is already gone.
    ASSERT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    fs::create_symlink("/dev/null", dir.file("null.smi"));
    fs::create_directory(dir.file("folder.smi"));
    writeFile(dir.file("folder.smi/inside"), "kept");
    std::vector<std::string> refused = {"pipe.smi", "link-to-pipe.smi", "null.smi", "folder.smi"};
    // A device node of our own too, where the system lets us make one.
    const bool ownDevice = ::mknod(dir.file("device.smi").c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;
    if (ownDevice)
        refused.push_back("device.smi");

    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // Every refusal reports NotAFile.
        EXPECT_EQ(core::replaceFile(dir.file(name), "x").outcome, FileReplaceOutcome::NotAFile);
    }
    // Each refused entry keeps its type: the pipe stays a FIFO, the link a link, the device a
    // device, and the folder's contents are untouched.
    EXPECT_EQ(fs::status(dir.file("pipe.smi")).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(dir.file("link-to-pipe.smi")));
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(readFile(dir.file("folder.smi/inside")), "kept");
    if (ownDevice) {
        EXPECT_EQ(fs::status(dir.file("device.smi")).type(), fs::file_type::character);
    }
    // No entry whose name starts with .tsfm- may be left behind after the refusals.
    EXPECT_EQ(std::count_if(fs::directory_iterator(dir.path()), fs::directory_iterator(),
                            [](const fs::directory_entry& entry) {
                                return entry.path().filename().string().starts_with(".tsfm-");
                            }),
              0);

    // A link to a regular file still writes that file.
    writeFile(dir.file("real.smi"), "old");
    fs::create_symlink("real.smi", dir.file("link-to-real.smi"));
    // Refusing non-regular files does not stop a link to a regular file from writing that file.
    ASSERT_TRUE(core::replaceFile(dir.file("link-to-real.smi"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.file("link-to-real.smi")));
    EXPECT_EQ(readFile(dir.file("real.smi")), "new");
}

}  // namespace
