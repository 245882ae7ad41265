// Drawings put on the canvas through the editor's commands, written as SMILES and
// read back: what comes back is what was drawn, hydrogen atoms and all, or the
// writer refuses up front in the readers' words. Open Babel reads what is written
// as the same molecule.

#include "core/layout/layout_job.h"
#include "core/model/cancellation.h"
#include "core/perception/structure_summary.h"
#include "formats/smiles/smiles_format_plugin.h"
#include "tests/test_support/aromatic_ring_drawings.h"
#include "tests/test_support/open_babel_runner.h"
#include "tests/test_support/parsed_documents.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using formats_smiles::SmilesFormatPlugin;

// The molecule of a SMILES drawn on a canvas, with every atom it writes: its
// hydrogen atoms stay atoms of the drawing.
std::unique_ptr<core::Document> drawnWithItsHydrogenAtoms(const std::string& smiles)
{
    // Left at the default, the parser would fold each [H] into its neighbour's hydrogen count, and
    // the drawing would lose those atoms.
    RDKit::SmilesParserParams keepingHydrogens;
    keepingHydrogens.removeHs = false;
    // The unique_ptr takes ownership of the parsed molecule, and the layout job then carries it
    // into layout.
    core::LayoutJob job{std::unique_ptr<RDKit::RWMol>(RDKit::SmilesToMol(smiles, keepingHydrogens))};
    // The laid-out molecule is placed on a canvas at canvas scale, so it is the same kind of
    // drawing the editor's commands produce.
    return test_support::documentFromParsed(core::runLayoutJob(std::move(job), core::makeCancellationFlag()),
                                            test_support::kAtCanvasScale);
}

// Open Babel's canonical SMILES of each SMILES, in one run; shorter when obabel
// cannot read them all.
std::vector<std::string> openBabelCanonical(const std::vector<std::string>& smiles)
{
    // The folder holds in.smi and out.smi for this one run only.
    const formats_test::TemporaryFolder folder;
    std::string lines;
    for (const std::string& line : smiles) {
        // Each SMILES goes on its own line, so Open Babel writes back one line per molecule it can
        // read, in the same order.
        lines += line + "\n";
    }
    formats_test::writeFile(folder.path() / "in.smi", lines);
    // The command changes into the folder so the file names can stay relative. -ocan asks for
    // canonical SMILES, and all console output is discarded.
    const std::string command =
        "cd '" + folder.path().string() + "' && obabel in.smi -ocan -O out.smi > /dev/null 2>&1";
    // A failed run gives an empty vector, which fails the caller's size check of 2.
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    std::vector<std::string> canonical;
    for (const std::string& line : formats_test::linesOf(formats_test::readFile(folder.path() / "out.smi"))) {
        // Open Babel may follow the SMILES with a tab and a title, or end the line with CR. The
        // cut at the first of these keeps only the SMILES, and a line with neither is kept whole.
        canonical.push_back(line.substr(0, line.find_first_of("\t\r")));
    }
    return canonical;
}

TEST(SmilesDrawingRoundTrip, WhatIsWrittenReadsBackAsDrawn)
{
    struct Case {
        const char* name;
        const char* drawn;
        const char* written;
        const char* formula;
    };
    const Case cases[] = {
        {"a hydrogen atom on an imine nitrogen", "[H]N=C", "[H]N=C", "CH3N"},
        {"a hydrogen atom on a benzene carbon", "[H]c1ccccc1", "[H]c1ccccc1", "C6H6"},
        {"a hydrogen atom on a cyclohexadiene", "[H]C1=CCCC=C1", "[H]C1=CCCC=C1", "C6H8"},
        {"a hydrogen atom beside a stated count", "[H][SiH2]C", "[H][SiH2]C", "CH6Si"},
        {"hydrogen atoms at trans-decalin's stereocentres", "[H][C@@]12CCCC[C@@]1([H])CCCC2",
         "[H][C@]12CCCC[C@]1([H])CCCC2", "C10H18"},
        {"hydrogen atoms at two of L-menthol's stereocentres", "[H][C@]1(C(C)C)CC[C@@]([H])(C)C[C@H]1O",
         "[H][C@@]1(C)CC[C@]([H])(C(C)C)[C@H](O)C1", "C10H20O"},
        {"aluminabenzene, whose aluminium SMILES writes in no lower case", "C1=CC=[Al]C=C1", "C1=CC=[Al]C=C1",
         "C5H5Al"},
    };
    // Checked once, so that every case skips the Open Babel comparison alike when the program is
    // missing.
    const bool openBabel = formats_test::openBabelAvailable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = drawnWithItsHydrogenAtoms(c.drawn);

        const core::ExportResult written = SmilesFormatPlugin().exportStructure(drawn->structure);
        ASSERT_TRUE(core::succeeded(written.status)) << written.message;
        // The expected text can differ from the drawn text, as in the two stereo cases, because
        // the writer picks its own atom order and the chiral tags follow that order.
        EXPECT_EQ(written.text, c.written);

        const core::ImportResult read = SmilesFormatPlugin().importStructure(written.text);
        ASSERT_TRUE(core::succeeded(read.status)) << read.message;
        const auto back = test_support::documentFromParsed(read.structures, test_support::kAtCanvasScale);
        // Equal atom counts show the hydrogen atoms came back as atoms, not as counts on their
        // neighbours.
        EXPECT_EQ(back->structure.molecule.getNumAtoms(), drawn->structure.molecule.getNumAtoms());
        // Writing the read-back drawing again must give the same text, so a second round trip
        // changes nothing.
        EXPECT_EQ(SmilesFormatPlugin().exportStructure(back->structure).text, written.text);
        EXPECT_EQ(core::summarizeMolecule(back->structure).formula, c.formula);
        if (openBabel) {
            // Index 0 is the written SMILES and index 1 the drawn one. Equal canonical forms mean
            // Open Babel sees both as one molecule.
            const std::vector<std::string> canonical = openBabelCanonical({written.text, c.drawn});
            // Fewer than two lines means Open Babel could not read one of the two SMILES.
            ASSERT_EQ(canonical.size(), 2u);
            EXPECT_EQ(canonical[0], canonical[1]);
        }
    }
}

TEST(SmilesDrawingRoundTrip, AnAromaticRingWithNoKekuleFormIsRefusedUpFront)
{
    struct Case {
        const char* name;
        // The drawing is built from atoms and bonds directly, because such a ring cannot be read
        // from SMILES in the first place.
        core::ParsedStructure drawn;
    };
    // The tetrahedron is a four-nitrogen ring with cross bonds 0–2 and 1–3 and a +1 charge on atom
    // 0.
    const Case cases[] = {
        {"cyclopentadienyl", test_support::aromaticRingDrawing({"C", "C", "C", "C", "C"})},
        {"a tetrahedron of nitrogens, one charged",
         test_support::aromaticRingDrawing({"N", "N", "N", "N"}, {1}, {{0, 2}, {1, 3}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = test_support::documentFromParsed(c.drawn, test_support::kAtCanvasScale);
        const core::ExportResult written = SmilesFormatPlugin().exportStructure(drawn->structure);
        // A refusal must also leave the text empty and give the sentence the readers use, so
        // nothing partial is saved.
        EXPECT_EQ(written.status, core::ResultStatus::Refused);
        EXPECT_EQ(written.refusalKind, core::RefusalKind::ExportRefused);
        EXPECT_EQ(written.message,
                  "This structure has an aromatic ring with no alternating single/double form, which Tessaform "
                  "cannot read back from SMILES, so it was not saved.");
        EXPECT_TRUE(written.text.empty());
    }
}

}  // namespace
