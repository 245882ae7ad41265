/*
 * Checks start-up setup: the application's name and version, the recovery folder under the
 * temporary data home, and that collecting journals first deletes empty ones.
 */
#include "app/journal_store.h"
#include "app/startup.h"

#include "tests/test_support/temporary_data_home.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

using Startup = test_support::TemporaryDataHome;

TEST_F(Startup, NamesAndVersionsTheApplication)
{
    // The name is cleared so that configureApplication must be what sets it.
    QCoreApplication::setApplicationName(QString());
    app::configureApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Tessaform"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.1.0"));
    EXPECT_EQ(app::recoveryDirectory(), expectedRecoveryFolder());
}

TEST_F(Startup, SweepsEmptyJournalsBeforeCollectingTheRest)
{
    const fs::path folder = app::recoveryDirectory();
    // An empty journal, and one holding a single record.
    std::ofstream(folder / "0000000000002-empty.journal");
    std::ofstream(folder / "0000000000001-edited.journal") << "REMOVE_ATOM 1\n";

    // Only the edited journal is returned, and the empty one is deleted from disk.
    EXPECT_EQ(app::collectRecoverableJournals(), std::vector<fs::path>{folder / "0000000000001-edited.journal"});
    EXPECT_FALSE(fs::exists(folder / "0000000000002-empty.journal"));
}

}  // namespace
