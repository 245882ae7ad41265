/*
 * Table-driven checks that each import note kind maps to its own notice title, and that each
 * refusal kind, with the transfer's direction, maps to its title.
 */
#include "app/format_notice_titles.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatNoticeTitles, EachImportNoteKindHasItsOwnTitle)
{
    struct Case {
        core::ImportNoteKind kind;
        QString title;
    };
    const Case cases[] = {
        {core::ImportNoteKind::StructureChanged, "The Import Changed This Structure"},
        {core::ImportNoteKind::PartLeftOut, "Part of This File Was Left Out"},
        {core::ImportNoteKind::UnpairedElectronsNotPlaced, "Unpaired Electrons Not Placed"},
        {core::ImportNoteKind::RepeatingUnitImportedOnce, "Repeating Unit Imported Once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Each note kind must give exactly the title the import notices show.
        EXPECT_EQ(app::importNoteTitle(c.kind), c.title);
    }
}

TEST(FormatNoticeTitles, OnlyAnUnservedFormatIsRefusedAsUnsupported)
{
    struct Case {
        core::RefusalKind kind;
        app::Transfer transfer;
        QString title;
    };
    // An unsupported format gets the same title in both directions. None falls back to the
    // direction's own failure title.
    const Case cases[] = {
        {core::RefusalKind::UnsupportedFormat, app::Transfer::Import, "Format Not Supported"},
        {core::RefusalKind::UnsupportedFormat, app::Transfer::Export, "Format Not Supported"},
        {core::RefusalKind::ImportRefused, app::Transfer::Import, "Could Not Import"},
        {core::RefusalKind::ExportRefused, app::Transfer::Export, "Could Not Export"},
        {core::RefusalKind::None, app::Transfer::Import, "Could Not Import"},
        {core::RefusalKind::None, app::Transfer::Export, "Could Not Export"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(app::refusalTitle(c.kind, c.transfer), c.title);
    }
}

}  // namespace
