#include "formats/pdb/pdb_records.h"

#include <gtest/gtest.h>

namespace {

using formats_pdb::splitRecords;
using formats_pdb::summariseRecord;

TEST(PdbRecords, LineEndsOfEveryKindBecomeLineFeeds)
{
    EXPECT_EQ(formats_pdb::normaliseLineEndings("a\r\nb\rc\n\r\rd"), "a\nb\nc\n\n\nd");
}

TEST(PdbRecords, EndLinesCloseRecordsAndBlankTailsAddNone)
{
    struct Case {
        std::string text;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"HETATM\nEND\nHETATM\nEND\n",
         {
             "HETATM\nEND\n",
             "HETATM\nEND\n",
         }},
        {"HETATM\nEND   \n \t\n\n", {"HETATM\nEND   \n"}},
        {"MODEL 1\nENDMDL\nEND", {"MODEL 1\nENDMDL\nEND\n"}},
        {"HETATM\nENDX\nHETATM", {"HETATM\nENDX\nHETATM\n"}},
        {"HETATM\nEND\r\nATOM", {"HETATM\nEND\r\n", "ATOM\n"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitRecords(c.text), c.records);
    }
}

TEST(PdbRecords, SummaryCountsModelsAtomsAndWhereConectStands)
{
    const std::string record = "MODEL        1\n"
                               "ATOM      1  C\n"
                               "HETATM    2  C\n"
                               "CONECT    1    2\n"
                               "ENDMDL\n"
                               "MODEL\n"
                               "HETATM    1  C\n"
                               "CONECT    1    2\r\n"
                               "ENDMDL\n"
                               "ATOM\n"
                               "END\n";
    const formats_pdb::RecordSummary summary = summariseRecord(record);
    EXPECT_TRUE(summary.hasConect);
    EXPECT_TRUE(summary.conectBeforeFirstEndmdl);
    EXPECT_TRUE(summary.conectAfterFirstEndmdl);
    EXPECT_TRUE(summary.conectPartnerBeforeFirstEndmdl);
    EXPECT_TRUE(summary.hasAtomLine);
    EXPECT_TRUE(summary.hasModelLine);
    EXPECT_EQ(summary.models, 2u);
    EXPECT_EQ(summary.endmdls, 2u);
    // "ATOM" alone is shorter than the six-character tag and is no atom line.
    EXPECT_EQ(summary.atomLines, 3u);
    EXPECT_EQ(summary.atomLinesBeforeFirstEndmdl, 2u);

    const formats_pdb::RecordSummary hetatmOnly = summariseRecord("HETATM    1  C\nEND\n");
    EXPECT_FALSE(hetatmOnly.hasAtomLine);
    EXPECT_FALSE(hetatmOnly.hasConect);
    EXPECT_EQ(hetatmOnly.atomLines, 1u);

    // A CONECT line with its own serial alone states an atom without bonds.
    const formats_pdb::RecordSummary apart = summariseRecord("HETATM    1  C\nCONECT    1   \nEND\n");
    EXPECT_TRUE(apart.conectBeforeFirstEndmdl);
    EXPECT_FALSE(apart.conectPartnerBeforeFirstEndmdl);
}

}  // namespace
