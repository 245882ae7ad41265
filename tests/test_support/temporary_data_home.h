#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace test_support {

// Points the per-user data folder at a fresh temporary folder for one test, so
// that the recovery folder starts empty and nothing touches the real one.
class TemporaryDataHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Tessaform"));
    }

    void TearDown() override
    {
        if (previousDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previousDataHome);
    }

    std::filesystem::path homePath() const { return std::filesystem::path(home.path().toStdString()); }
    std::filesystem::path expectedRecoveryFolder() const { return homePath() / "Tessaform" / "crash-recovery"; }

    QTemporaryDir home;

private:
    QByteArray previousDataHome;
};

}  // namespace test_support
