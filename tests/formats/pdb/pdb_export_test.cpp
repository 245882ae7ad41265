#include "formats/pdb/pdb_format_plugin.h"

#include "core/model/structure.h"
#include "formats/pdb/pdb_export_refusal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using formats_pdb::ExportRefusalRow;

const formats_pdb::PdbFormatPlugin kPlugin;

// A carbon with four different neighbours, one of them wedged: one stereocentre.
core::Structure wedgedStereocentre()
{
    core::Structure structure;
    const core::AtomId centre = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId fluorine = structure.addAtom("F", 1.5, 0.0);
    const core::AtomId chlorine = structure.addAtom("Cl", -0.75, 1.3);
    const core::AtomId bromine = structure.addAtom("Br", -0.75, -1.3);
    const core::AtomId oxygen = structure.addAtom("O", 0.0, 1.5);
    structure.addBond(centre, fluorine, core::BondType::Wedge);
    structure.addBond(centre, chlorine, core::BondType::Single);
    structure.addBond(centre, bromine, core::BondType::Single);
    structure.addBond(centre, oxygen, core::BondType::Single);
    return structure;
}

TEST(PdbExportRefusal, CountsArePhrasedAndJoined)
{
    struct Case {
        std::vector<ExportRefusalRow> rows;
        std::string sentence;
    };
    const ExportRefusalRow none{0, "radical", "radicals"};
    const Case cases[] = {
        {{{1, "radical", "radicals"}},
         "This structure cannot be saved as PDB: it has 1 radical, and the format cannot carry it, so it was not "
         "saved."},
        {{none, {2, "labelled isotope", "labelled isotopes"}},
         "This structure cannot be saved as PDB: it has 2 labelled isotopes, and the format cannot carry them, so it "
         "was not saved."},
        {{{2, "stereocentre", "stereocentres"}, none, {1, "radical", "radicals"}},
         "This structure cannot be saved as PDB: it has 2 stereocentres and 1 radical, and the format carries "
         "neither, so it was not saved."},
        {{{1, "a", "as"}, {3, "b", "bs"}, {1, "c", "cs"}},
         "This structure cannot be saved as PDB: it has 1 a, 3 bs and 1 c, and the format carries none of them, so "
         "it was not saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(formats_pdb::describeExportRefusal(c.rows), c.sentence);
    }
}

TEST(PdbExport, RefusesWhatTheFormatCannotCarry)
{
    core::Structure structure = wedgedStereocentre();
    const core::AtomId carbon = structure.addAtom("C", 5.0, 0.0);
    structure.applyAtomPropertyOverrides(carbon, {std::nullopt, 1, std::nullopt, std::nullopt});
    const core::AtomId nitrogen = structure.addAtom("N", 8.0, 0.0);
    structure.applyAtomPropertyOverrides(nitrogen, {12, std::nullopt, std::nullopt, 15});

    const core::ExportResult result = kPlugin.exportStructure(structure);
    EXPECT_EQ(result.status, core::ResultStatus::Refused);
    EXPECT_EQ(result.refusalKind, core::RefusalKind::ExportRefused);
    EXPECT_EQ(result.message,
              "This structure cannot be saved as PDB: it has 1 stereocentre, 1 labelled isotope, 1 "
              "radical and 1 charge outside the range -9 to +9, and the format carries none of them, "
              "so it was not saved.");
    EXPECT_TRUE(result.text.empty());
}

TEST(PdbExport, WritesABlockThatReadsBack)
{
    core::Structure structure;
    const core::AtomId a = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId b = structure.addAtom("C", 70.0, 0.0);
    const core::AtomId c = structure.addAtom("O", 105.0, 60.6218);
    structure.addBond(a, b, core::BondType::Single);
    structure.addBond(b, c, core::BondType::Double);

    const core::ExportResult written = kPlugin.exportStructure(structure);
    ASSERT_EQ(written.status, core::ResultStatus::Ok) << written.message;
    EXPECT_TRUE(written.droppedFormatting.empty());
    EXPECT_NE(written.text.find("HETATM"), std::string::npos);
    EXPECT_EQ(written.text.find("COMPND"), std::string::npos);

    const core::ImportResult read = kPlugin.importStructure(written.text);
    ASSERT_EQ(read.status, core::ResultStatus::Ok) << read.message;
    ASSERT_EQ(read.structures.size(), 1u);
    const core::ParsedStructure& parsed = read.structures[0];
    ASSERT_EQ(parsed.atoms.size(), 3u);
    EXPECT_NEAR(parsed.atoms[1].x - parsed.atoms[0].x, 1.5, 1e-3);
    ASSERT_EQ(parsed.bonds.size(), 2u);
    EXPECT_EQ(parsed.bonds[1].kind, core::BondType::Double);

    EXPECT_EQ(kPlugin.exportStructure(core::Structure{}).status, core::ResultStatus::Ok);
    EXPECT_TRUE(kPlugin.exportStructure(core::Structure{}).text.empty());
}

// Atoms drawn apart stay apart, however close they stand: a record without CONECT
// lines would be read with bonds worked out from the atom positions.
TEST(PdbExport, AtomsDrawnApartStayApartThoughTheyStandClose)
{
    struct Case {
        const char* name;
        std::vector<const char*> loneAtoms;
        bool withEthanol;
    };
    const Case cases[] = {
        {"four lone atoms a bond length apart", {"C", "F", "S", "B"}, false},
        {"a water beside ethanol's oxygen", {"O"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Structure structure;
        if (c.withEthanol) {
            const core::AtomId a = structure.addAtom("C", -140.0, 0.0);
            const core::AtomId b = structure.addAtom("C", -70.0, 0.0);
            const core::AtomId o = structure.addAtom("O", -35.0, 60.6218);
            structure.addBond(a, b, core::BondType::Single);
            structure.addBond(b, o, core::BondType::Single);
        }
        for (std::size_t i = 0; i < c.loneAtoms.size(); ++i) {
            structure.addAtom(c.loneAtoms[i], 70.0 * static_cast<double>(i), 70.0 * static_cast<double>(i % 2));
        }
        const core::ExportResult written = kPlugin.exportStructure(structure);
        ASSERT_EQ(written.status, core::ResultStatus::Ok) << written.message;
        const core::ImportResult read = kPlugin.importStructure(written.text);
        ASSERT_EQ(read.status, core::ResultStatus::Ok) << read.message;
        ASSERT_EQ(read.structures.size(), 1u);
        EXPECT_EQ(read.structures[0].atoms.size(), structure.atoms.size());
        EXPECT_EQ(read.structures[0].bonds.size(), structure.bonds.size());
    }
}

TEST(PdbExport, CoordinatesBeyondTheFieldAreRefused)
{
    struct Case {
        double x;
        bool refused;
    };
    // A bond of 1.5 keeps the drawing at its own scale.
    for (const Case& c : {Case{999.999 - 1.5, false}, Case{1000.0 - 1.5, true}}) {
        SCOPED_TRACE(c.x);
        core::Structure structure;
        structure.addBond(structure.addAtom("C", c.x, 0.0), structure.addAtom("C", c.x + 1.5, 0.0),
                          core::BondType::Single);
        const core::ExportResult result = kPlugin.exportStructure(structure);
        EXPECT_EQ(result.status == core::ResultStatus::Refused, c.refused);
        if (c.refused) {
            EXPECT_EQ(
                result.message,
                "This structure cannot be saved as PDB: it sits too far from the centre of the drawing for the "
                "format's coordinate field, which holds eight characters and stops at 999.999, so it was not "
                "saved. Move it nearer the centre and save again.");
        }
    }
}

TEST(PdbExport, RoundingThatMovesCloseAtomsReportsTheLayout)
{
    struct Case {
        double gap;
        bool dropped;
    };
    for (const Case& c : {Case{0.05, true}, Case{1.5, false}}) {
        SCOPED_TRACE(c.gap);
        core::Structure structure;
        structure.addBond(structure.addAtom("C", 0.0, 0.0), structure.addAtom("C", 1.5, 0.0),
                          core::BondType::Single);
        structure.addAtom("C", 10.00049, 0.00049);
        structure.addAtom("C", 10.00049 + c.gap, 0.00049);
        const core::ExportResult result = kPlugin.exportStructure(structure);
        ASSERT_TRUE(core::succeeded(result.status)) << result.message;
        EXPECT_EQ(result.status, c.dropped ? core::ResultStatus::OkWithNotices : core::ResultStatus::Ok);
        EXPECT_EQ(result.droppedFormatting.size(), c.dropped ? 1u : 0u);
    }
}

TEST(PdbExport, AnAromaticRingWithoutAKekuleFormIsRefusedWithItsOwnSentence)
{
    struct Case {
        const char* name;
        int ringSize;
        std::string message;
    };
    const Case cases[] = {
        {"five carbons", 5,
         "This structure cannot be saved as PDB: one of its aromatic rings has no alternating single/double form, "
         "and the format stores only that, so it was not saved."},
        {"benzene", 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Structure structure;
        std::vector<core::AtomId> ring;
        for (int i = 0; i < c.ringSize; ++i) {
            const double angle = 2.0 * M_PI * i / c.ringSize;
            ring.push_back(structure.addAtom("C", 1.3 * std::cos(angle), 1.3 * std::sin(angle)));
        }
        for (int i = 0; i < c.ringSize; ++i) {
            structure.addBond(ring[i], ring[(i + 1) % c.ringSize], core::BondType::Aromatic);
        }
        const core::ExportResult result = kPlugin.exportStructure(structure);
        EXPECT_EQ(result.message, c.message);
        if (c.message.empty()) {
            EXPECT_TRUE(core::succeeded(result.status));
        } else {
            EXPECT_EQ(result.status, core::ResultStatus::Refused);
            EXPECT_EQ(result.refusalKind, core::RefusalKind::ExportRefused);
            EXPECT_FALSE(result.details.empty());
            EXPECT_TRUE(result.text.empty());
        }
    }
}

}  // namespace
