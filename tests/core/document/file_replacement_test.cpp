#include "core/document/file_replacement.h"

#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using core::FileReplaceOutcome;
using test_support::readFile;
using test_support::writeFile;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned permissionsOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

TEST(FileReplacement, ReplacesAFileWholeAndLeavesNothingElse)
{
    test_support::TempDir dir;
    const fs::path target = dir.file("out.txt");
    writeFile(target, "old");
    ASSERT_EQ(core::replaceFile(target, "new contents"), FileReplaceOutcome::Replaced);
    EXPECT_EQ(readFile(target), "new contents");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.txt"});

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

    ASSERT_EQ(core::replaceFile(dir.file("p.sdf"), "exported"), FileReplaceOutcome::Replaced);
    ASSERT_EQ(core::replaceFile(dir.file("q.sdf"), "exported"), FileReplaceOutcome::Replaced);

    EXPECT_EQ(readFile(dir.file("victim.txt")), "someone else's");
    EXPECT_FALSE(fs::is_symlink(dir.file("p.sdf")));
    EXPECT_EQ(readFile(dir.file("p.sdf")), "exported");
    EXPECT_TRUE(fs::is_symlink(dir.file("p.sdf.part")));
    EXPECT_EQ(readFile(dir.file("q.sdf.part")), "stale");
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"p.sdf", "p.sdf.part", "q.sdf", "q.sdf.part", "victim.txt"}));
}

TEST(FileReplacement, AReplacedFileKeepsItsPermissions)
{
    test_support::TempDir dir;
    for (const unsigned mode : {0600u, 0640u, 0604u, 0755u}) {
        SCOPED_TRACE(mode);
        const fs::path target = dir.file("kept.tsfm");
        writeFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_EQ(core::replaceFile(target, "new"), FileReplaceOutcome::Replaced);
        EXPECT_EQ(permissionsOf(target), mode);
    }

    // A new file gets what the user's file-creation mask allows, as any other.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_EQ(core::replaceFile(dir.file("new.tsfm"), "new"), FileReplaceOutcome::Replaced);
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

    ASSERT_EQ(core::replaceFile(dir.file("link-to-link.sdf"), "new"), FileReplaceOutcome::Replaced);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.sdf")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link-to-link.sdf")));
    EXPECT_EQ(readFile(dir.file("real/named.sdf")), "new");
    EXPECT_EQ(permissionsOf(dir.file("real/named.sdf")), 0600u);
    EXPECT_EQ(namesIn(dir.file("real")), std::vector<std::string>{"named.sdf"});

    // A link to a file not made yet makes that file.
    fs::create_symlink("real/later.sdf", dir.file("later.sdf"));
    ASSERT_EQ(core::replaceFile(dir.file("later.sdf"), "made"), FileReplaceOutcome::Replaced);
    EXPECT_TRUE(fs::is_symlink(dir.file("later.sdf")));
    EXPECT_EQ(readFile(dir.file("real/later.sdf")), "made");

    // A loop of links names no file.
    fs::create_symlink(dir.file("loop-b"), dir.file("loop-a"));
    fs::create_symlink(dir.file("loop-a"), dir.file("loop-b"));
    EXPECT_EQ(core::replaceFile(dir.file("loop-a"), "x"), FileReplaceOutcome::PartFileNotCreated);
}

TEST(FileReplacement, ANameAsLongAsTheSystemAllowsIsWritten)
{
    test_support::TempDir dir;
    for (const std::size_t length : {251u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path target = dir.file(std::string(length - 4, 'n') + ".sdf");
        ASSERT_EQ(core::replaceFile(target, "long"), FileReplaceOutcome::Replaced);
        EXPECT_EQ(readFile(target), "long");
    }
}

TEST(FileReplacement, AFailureLeavesTheTargetAndNoTemporaryFile)
{
    test_support::TempDir dir;
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(dir.file("taken.smi"));
    writeFile(dir.file("taken.smi/inside"), "kept");
    EXPECT_EQ(core::replaceFile(dir.file("taken.smi"), "x"), FileReplaceOutcome::NotMoved);
    EXPECT_EQ(readFile(dir.file("taken.smi/inside")), "kept");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"taken.smi"});

    EXPECT_EQ(core::replaceFile(dir.file("missing/out.txt"), "x"), FileReplaceOutcome::FolderMissing);
    EXPECT_FALSE(core::replaceFileWithBytes(dir.file("missing/out.txt"), "x"));
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

}  // namespace
