/*
 * Tests loading of the three embedded Inter faces from Qt resources. The real loader is checked by
 * counting application fonts in QFontDatabase. A scripted loader replaces the add-font and
 * family-resolution callbacks to test the rules. Every face is attempted, and loading succeeds
 * only if all faces are added and the family resolves to Inter. The first outcome is kept, so
 * later loads add nothing.
 */
#include "ui_qt/embedded_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kInter = QStringLiteral("Inter");

// Application fonts get small consecutive ids; the probe reaches well past any
// this test program adds.
constexpr int kProbedFontIds = 64;

// Counts the ids from 0 to 63 whose families include the given family. Each loaded face counts
// once.
int applicationFacesOfFamily(const QString& family)
{
    int count = 0;
    for (int id = 0; id < kProbedFontIds; ++id) {
        if (QFontDatabase::applicationFontFamilies(id).contains(family))
            ++count;
    }
    return count;
}

// A loader whose font database is scripted: the listed faces fail to load.
struct ScriptedLoader {
    QStringList failingFaces;
    QString resolvedFamily = kInter;
    QStringList attempts;
    // Records each path. It returns -1 for faces listed as failing, and otherwise the attempt
    // count (1, 2 or 3) as a positive id.
    ui_qt::EmbeddedFontLoader loader{[this](const QString& path) {
                                         attempts << path;
                                         return failingFaces.contains(path) ? -1
                                                                            : static_cast<int>(attempts.size());
                                     },
                                     [this](const QFont& request) {
                                         EXPECT_EQ(request.family(), kInter);
                                         EXPECT_EQ(request.pointSize(), 14);
                                         EXPECT_FALSE(request.italic());
                                         return resolvedFamily;
                                     }};
};

TEST(EmbeddedFonts, ResourcesHoldTheThreeFacesAndTheLicence)
{
    // Registers the resources before the paths below are opened.
    ui_qt::registerFontResources();
    for (const char* path : {":/fonts/Inter-Regular.ttf", ":/fonts/Inter-Medium.ttf", ":/fonts/Inter-SemiBold.ttf",
                             ":/fonts/Inter-OFL.txt"}) {
        SCOPED_TRACE(path);
        QFile file(QString::fromLatin1(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_GT(file.size(), 0);
    }
}

TEST(EmbeddedFonts, LoaderAddsTheThreeFacesFromTheResourcesOnce)
{
    const int before = applicationFacesOfFamily(kInter);
    const bool wasLoaded = ui_qt::embeddedFontsLoaded();

    EXPECT_TRUE(ui_qt::loadEmbeddedFonts());
    EXPECT_TRUE(ui_qt::embeddedFontsLoaded());
    // Inter is installed system-wide too, so the proof lies in the application
    // fonts: only the loader adds those.
    const int added = applicationFacesOfFamily(kInter) - before;
    // If an earlier test in the same process already loaded the fonts, this call adds none.
    // Otherwise it adds exactly three.
    EXPECT_EQ(added, wasLoaded ? 0 : 3);
    EXPECT_EQ(applicationFacesOfFamily(kInter), 3);

    // A repeat load returns true and still leaves exactly three Inter application faces.
    EXPECT_TRUE(ui_qt::loadEmbeddedFonts());
    EXPECT_EQ(applicationFacesOfFamily(kInter), 3);
}

TEST(EmbeddedFonts, AllFacesAndTheFamilyMustResolve)
{
    ScriptedLoader allFine;
    EXPECT_TRUE(allFine.loader.load());
    EXPECT_EQ(allFine.attempts, (QStringList{":/fonts/Inter-Regular.ttf", ":/fonts/Inter-Medium.ttf",
                                             ":/fonts/Inter-SemiBold.ttf"}));

    // A failed face does not stop the others, but the load fails.
    ScriptedLoader oneFaceFails;
    oneFaceFails.failingFaces << ":/fonts/Inter-Medium.ttf";
    EXPECT_FALSE(oneFaceFails.loader.load());
    EXPECT_EQ(oneFaceFails.attempts.size(), 3);

    ScriptedLoader substituted;
    substituted.resolvedFamily = QStringLiteral("DejaVu Sans");
    // All three faces are added, but a substituted family means Inter is not in use, so the load
    // fails.
    EXPECT_FALSE(substituted.loader.load());
}

TEST(EmbeddedFonts, LaterLoadsRepeatTheFirstResultWithoutAddingFaces)
{
    ScriptedLoader failing;
    failing.resolvedFamily = QStringLiteral("Sans Serif");
    EXPECT_FALSE(failing.loader.loaded());
    EXPECT_FALSE(failing.loader.load());

    // Even after the family would resolve, the cached failure is returned and no face is tried
    // again, so attempts stay at 3.
    failing.resolvedFamily = kInter;
    EXPECT_FALSE(failing.loader.load());
    EXPECT_FALSE(failing.loader.loaded());
    EXPECT_EQ(failing.attempts.size(), 3);
}

}  // namespace
