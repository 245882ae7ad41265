/*
 * Checks the conversions between QString and std::filesystem::path, which keep non-ASCII names as
 * UTF-8 in both directions. It also checks isSameFile, which treats two paths as the same when
 * they reach one file through dot segments or a symbolic link, even for a file that does not
 * exist.
 */
#include "app/native_path.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(NativePath, NonAsciiNamesSurviveTheRoundTrip)
{
    const QString name = QStringLiteral("/tmp/Stru\u00dfe/\u00e9thanol \u6c34.tsfm");
    const fs::path path = app::toNativePath(name);
    // QString::toStdString gives UTF-8, so equal strings mean the path holds the same UTF-8 bytes.
    EXPECT_EQ(path.string(), name.toStdString());
    EXPECT_EQ(path.filename().string(), "\u00e9thanol \u6c34.tsfm");
    EXPECT_EQ(app::qstringFromPath(path), name);
}

TEST(NativePath, SameFileSeesThroughLinksAndDotSegments)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path root = app::toNativePath(folder.path());
    const fs::path file = root / "a.tsfm";
    std::ofstream(file) << "x";
    fs::create_directory(root / "sub");
    fs::create_symlink(file, root / "link.tsfm");

    EXPECT_TRUE(app::isSameFile(file, root / "sub" / ".." / "a.tsfm"));
    EXPECT_TRUE(app::isSameFile(file, root / "link.tsfm"));
    // A file that does not exist still matches its own spelling with dot segments, while an
    // existing file does not match a different missing one.
    EXPECT_TRUE(app::isSameFile(root / "gone.tsfm", root / "sub" / ".." / "gone.tsfm"));
    EXPECT_FALSE(app::isSameFile(file, root / "b.tsfm"));
}

}  // namespace
