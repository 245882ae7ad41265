/*
 * Checks how RDKit molecules become ParsedStructure records: each atom keeps its element and
 * laid-out position with y negated, and charge, radicals, isotope and hydrogen counts become
 * overrides. moleculeToPinnedParsedStructure keeps every pinned hydrogen count, while
 * moleculeToParsedStructure keeps only counts the editor would not reach by itself. A bond's
 * direction takes priority over its order when choosing a BondType, and FormattingFeature values
 * map to display words.
 */
#include "core/document/parsed_structure.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A parsed SMILES with a 2D conformer whose atom i sits at (i, 2).
std::unique_ptr<RDKit::RWMol> laidOutSmiles(const std::string& smiles)
{
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    // x is the atom index, so atoms can be told apart by position. addConformer takes ownership of
    // the new conformer, and true gives it a fresh id.
    auto* conformer = new RDKit::Conformer(molecule->getNumAtoms());
    for (unsigned i = 0; i < molecule->getNumAtoms(); ++i) {
        conformer->setAtomPos(i, RDGeom::Point3D(i, 2.0, 0.0));
    }
    molecule->addConformer(conformer, true);
    return molecule;
}

TEST(ParsedStructure, NeutralCarbonHasNoOverridesAndYIsNegated)
{
    const auto molecule = laidOutSmiles("C");
    const core::ParsedStructure parsed = core::moleculeToParsedStructure(*molecule);
    ASSERT_EQ(parsed.atoms.size(), 1u);
    // Atom 0, placed at (0, 2), reads back at (0, -2).
    EXPECT_EQ(parsed.atoms[0], (core::ParsedAtom{"C", 0.0, -2.0, {}}));
    EXPECT_TRUE(parsed.bonds.empty());
}

TEST(ParsedStructure, PinnedHydrogensChargeRadicalAndIsotopeBecomeOverrides)
{
    // [NH4+] pins its four hydrogens; [13CH3] is a radical with an isotope; the
    // carbon of the methyl group in the middle pins nothing.
    const auto molecule = laidOutSmiles("[NH4+].[13CH3].C");
    const core::ParsedStructure parsed = core::moleculeToPinnedParsedStructure(*molecule);
    ASSERT_EQ(parsed.atoms.size(), 3u);

    core::AtomPropertyOverrides ammonium;
    ammonium.charge = 1;
    ammonium.implicitHCount = 4u;
    EXPECT_EQ(parsed.atoms[0].overrides, ammonium);

    core::AtomPropertyOverrides methyl;
    methyl.radicalElectrons = 1;
    methyl.isotope = 13u;
    methyl.implicitHCount = 3u;
    EXPECT_EQ(parsed.atoms[1].overrides, methyl);

    // The plain C has only the hydrogens its valence gives, so no override is set, not even a
    // hydrogen count.
    EXPECT_EQ(parsed.atoms[2].overrides, core::AtomPropertyOverrides{});
}

TEST(ParsedStructure, OnlyPinnedCountsTheEditorWouldNotReachStayOverrides)
{
    // Ammonium and the methyl radical state the counts their charge and radical give
    // anyway; a lone sulfur takes two hydrogens by itself, so [SH4] keeps its four.
    const auto molecule = laidOutSmiles("[NH4+].[13CH3].[SH4]");
    const core::ParsedStructure parsed = core::moleculeToParsedStructure(*molecule);
    ASSERT_EQ(parsed.atoms.size(), 3u);
    EXPECT_FALSE(parsed.atoms[0].overrides.implicitHCount.has_value());
    EXPECT_EQ(parsed.atoms[0].overrides.charge, 1);
    EXPECT_FALSE(parsed.atoms[1].overrides.implicitHCount.has_value());
    EXPECT_EQ(parsed.atoms[1].overrides.radicalElectrons, 1);
    EXPECT_EQ(parsed.atoms[1].overrides.isotope, 13u);
    EXPECT_EQ(parsed.atoms[2].overrides.implicitHCount, 4u);
}

TEST(ParsedStructure, BondKindFollowsDirectionBeforeType)
{
    auto molecule = laidOutSmiles("CC=CC#Cc1ccccc1");
    // Bond 0 is the first C-C and bond 1 the C=C. A wedge makes even a double bond a Wedge kind.
    molecule->getBondWithIdx(0)->setBondDir(RDKit::Bond::BEGINDASH);
    RDKit::Bond* doubleBond = molecule->getBondWithIdx(1);
    doubleBond->setBondDir(RDKit::Bond::BEGINWEDGE);

    const core::ParsedStructure parsed = core::moleculeToParsedStructure(*molecule);
    ASSERT_EQ(parsed.bonds.size(), molecule->getNumBonds());
    EXPECT_EQ(parsed.bonds[0], (core::ParsedBond{0, 1, core::BondType::Hash}));
    EXPECT_EQ(parsed.bonds[1].kind, core::BondType::Wedge);
    EXPECT_EQ(parsed.bonds[2].kind, core::BondType::Single);
    EXPECT_EQ(parsed.bonds[3].kind, core::BondType::Triple);
    // Bond 5 is the first phenyl ring bond, which is aromatic in the SMILES.
    EXPECT_EQ(parsed.bonds[5].kind, core::BondType::Aromatic);
}

TEST(ParsedStructure, FormattingFeatureWords)
{
    struct Case {
        int value;
        const char* word;
    };
    const Case cases[] = {
        {0, "colors"}, {1, "arrow styles"}, {2, "layout"}, {3, "reaction arrows"}, {4, "atom mapping"}, {5, ""},
        {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Values past the last feature and negative values both give an empty word.
        EXPECT_EQ(core::formattingFeatureName(static_cast<core::FormattingFeature>(c.value)), c.word);
    }
}

}  // namespace
