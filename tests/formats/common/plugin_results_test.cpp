/*
 * Checks the shared result records and the guards around plugin work: default records are refusals
 * with empty text, succeeded accepts OkWithNotices but not Refused, and guardedImport and
 * guardedExport turn a thrown exception into a refusal carrying the given sentence.
 */
#include "formats/common/plugin_results.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(PluginResults, DefaultRecordsAreRefusalsWithNothingToSay)
{
    const core::ImportResult imported;
    EXPECT_EQ(imported.status, core::ResultStatus::Refused);
    EXPECT_EQ(imported.refusalKind, core::RefusalKind::None);
    EXPECT_TRUE(imported.message.empty());
    EXPECT_TRUE(imported.structures.empty());
    const core::ExportResult exported;
    EXPECT_EQ(exported.status, core::ResultStatus::Refused);
    EXPECT_TRUE(exported.text.empty());
    EXPECT_TRUE(core::succeeded(core::ResultStatus::OkWithNotices));
    EXPECT_FALSE(core::succeeded(core::ResultStatus::Refused));
}

TEST(PluginResults, GuardsTurnExceptionsIntoTheGenericSentence)
{
    // The exception's what() text goes into details, leaving the generic sentence as the message.
    const core::ImportResult fromStandard = formats_common::guardedImport(
        "This file could not be read.", []() -> core::ImportResult { throw std::runtime_error("bad token"); });
    EXPECT_EQ(fromStandard.status, core::ResultStatus::Refused);
    EXPECT_EQ(fromStandard.refusalKind, core::RefusalKind::ImportRefused);
    EXPECT_EQ(fromStandard.message, "This file could not be read.");
    EXPECT_EQ(fromStandard.details, "bad token");

    // Even a thrown int becomes a refusal, with ExportRefused as its kind and empty details, since
    // an int carries no text.
    const core::ExportResult fromAnything = formats_common::guardedExport(
        "This structure could not be written.", []() -> core::ExportResult { throw 42; });
    EXPECT_EQ(fromAnything.refusalKind, core::RefusalKind::ExportRefused);
    EXPECT_EQ(fromAnything.message, "This structure could not be written.");
    EXPECT_TRUE(fromAnything.details.empty());

    // A refusal returned without throwing passes through, so its own words replace the guard's.
    const core::ImportResult passedThrough =
        formats_common::guardedImport("unused", [] { return formats_common::refusedImport("Own words.", "x"); });
    EXPECT_EQ(passedThrough.message, "Own words.");
}

}  // namespace
