/*
 * Checks the formula, exact mass and average weight that summarizeMolecule and summarizeSelection
 * give for structures drawn in code, against published values at the precision of the mass panel.
 * Chains come from chainOf, and rings and stars come from the shared fixtures. Each test builds a
 * structure, summarises it and passes the result to expectSummary. The cases cover charge and
 * isotope overrides, benzene drawn three ways, a ring with no Kekulé form, an over-valent atom,
 * and selections that cut bonds, repeat atoms or name ids the structure does not have.
 */
#include "core/perception/structure_summary.h"

#include "core/model/structure.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

namespace {

using core::BondType;
using test_support::DrawnChain;

// Published values, to the decimals the mass panel shows (4 exact, 2 average).
struct Expected {
    const char* formula;
    double exactMass;
    double averageMass;
};

// An invalid summary stops the test here, because formula and masses are compared only for a valid
// one. Each tolerance is half a step of the last shown decimal: 0.00005 for four decimals and
// 0.005 for two.
void expectSummary(const core::StructureSummary& summary, const Expected& expected)
{
    ASSERT_TRUE(summary.valid);
    EXPECT_EQ(summary.formula, expected.formula);
    EXPECT_NEAR(summary.exactMass, expected.exactMass, 0.00005);
    EXPECT_NEAR(summary.averageMolecularWeight, expected.averageMass, 0.005);
}

constexpr Expected kBenzene{"C6H6", 78.0470, 78.11};

DrawnChain chainOf(const std::vector<std::string>& symbols)
{
    DrawnChain chain;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // Atoms sit 70 apart along x, one bond length, and each is single-bonded to the one before
        // it, so bonds[i - 1] joins atoms[i - 1] and atoms[i].
        chain.atoms.push_back(chain.structure.addAtom(symbols[i], 70.0 * static_cast<double>(i), 0.0));
        if (i > 0) {
            chain.bonds.push_back(chain.structure.addBond(chain.atoms[i - 1], chain.atoms[i], BondType::Single));
        }
    }
    return chain;
}

TEST(StructureSummary, KnownMoleculesMatchPublishedValues)
{
    // No hydrogens are drawn on C, C, O; the summary fills them in implicitly, giving C2H6O.
    expectSummary(core::summarizeMolecule(chainOf({"C", "C", "O"}).structure), {"C2H6O", 46.0419, 46.07});
    expectSummary(core::summarizeMolecule(chainOf({"C", "C"}).structure), {"C2H6", 30.0470, 30.07});

    core::Structure ammonium;
    core::AtomPropertyOverrides charge;
    charge.charge = 1;
    // A lone nitrogen with charge +1 takes four hydrogens, and the charge shows at the end of the
    // formula as H4N+.
    ammonium.applyAtomPropertyOverrides(ammonium.addAtom("N", 0.0, 0.0), charge);
    expectSummary(core::summarizeMolecule(ammonium), {"H4N+", 18.0338, 18.04});
}

TEST(StructureSummary, BenzeneIsTheSameHoweverItsBondsAreDrawn)
{
    using enum BondType;
    expectSummary(core::summarizeMolecule(test_support::kekuleBenzene().structure), kBenzene);
    expectSummary(core::summarizeMolecule(test_support::aromaticBenzene().structure), kBenzene);
    // This ring starts with a double bond where kekuleBenzene starts with a single one, so the
    // three drawings differ only in how the bonds are placed.
    const auto shifted =
        test_support::drawRing({"C", "C", "C", "C", "C", "C"}, {Double, Single, Double, Single, Double, Single});
    expectSummary(core::summarizeMolecule(shifted.structure), kBenzene);
}

TEST(StructureSummary, RingWithoutKekuleFormStillGetsAFormula)
{
    // An all-carbon aromatic five-ring fails sanitising; the strict valence update
    // alone gives each carbon one hydrogen.
    const auto ring =
        test_support::drawRing({"C", "C", "C", "C", "C"}, std::vector<BondType>(5, BondType::Aromatic));
    expectSummary(core::summarizeMolecule(ring.structure), {"C5H5", 65.0391, 65.09});
}

TEST(StructureSummary, OverValentAtomMakesTheSummaryInvalid)
{
    const auto crowded =
        test_support::drawStar("C", {"C", "C", "C", "C", "C"}, std::vector<BondType>(5, BondType::Single));
    // The five-bonded centre makes the molecule invalid, and a selection of one ligand is invalid
    // too, even though that ligand has only one bond.
    EXPECT_FALSE(core::summarizeMolecule(crowded.structure).valid);
    EXPECT_FALSE(core::summarizeSelection(crowded.structure, {crowded.ligands[0]}).valid);
}

TEST(StructureSummary, IsotopeIsListedSeparatelyAndAddsItsMass)
{
    core::Structure methane;
    const core::AtomId carbon = methane.addAtom("C", 0.0, 0.0);
    // The mass of plain CH4, kept so that the isotope's effect can be measured as a difference.
    const double plain = core::summarizeMolecule(methane).exactMass;
    core::AtomPropertyOverrides isotope;
    isotope.isotope = 13u;
    methane.applyAtomPropertyOverrides(carbon, isotope);
    const core::StructureSummary labelled = core::summarizeMolecule(methane);
    ASSERT_TRUE(labelled.valid);
    EXPECT_EQ(labelled.formula, "[13C]H4");
    // The difference is the gap between the exact masses of 13C and 12C, so the label changes only
    // that atom's mass and leaves the four hydrogens alone.
    EXPECT_NEAR(labelled.exactMass - plain, 1.003355, 0.000001);
}

TEST(StructureSummary, SelectedAtomsKeepTheirHydrogensAndLoseCutBonds)
{
    const DrawnChain ethanol = chainOf({"C", "C", "O"});
    const auto& atoms = ethanol.atoms;
    // Selecting the first carbon of C-C-O keeps its three hydrogens and drops the cut C-C bond,
    // giving CH3.
    expectSummary(core::summarizeSelection(ethanol.structure, {atoms[0]}), {"CH3", 15.0235, 15.035});
    // The order of ids does not matter here.
    expectSummary(core::summarizeSelection(ethanol.structure, {atoms[2], atoms[1]}), {"CH3O", 31.0184, 31.03});
    // A duplicate id counts once, and the unknown id 999 is ignored.
    expectSummary(core::summarizeSelection(ethanol.structure, {atoms[0], atoms[0], 999}),
                  {"CH3", 15.0235, 15.035});
    expectSummary(core::summarizeSelection(ethanol.structure, {atoms[0], atoms[1], atoms[2]}),
                  {"C2H6O", 46.0419, 46.07});

    // A selection made only of unknown ids is still valid, but empty: no formula and zero mass.
    const core::StructureSummary nothing = core::summarizeSelection(ethanol.structure, {999});
    ASSERT_TRUE(nothing.valid);
    EXPECT_EQ(nothing.formula, "");
    EXPECT_EQ(nothing.exactMass, 0.0);
}

TEST(StructureSummary, SelectionOfAnAromaticRingAtomKeepsItsOneHydrogen)
{
    const auto ring = test_support::aromaticBenzene();
    // One ring atom taken from aromatic benzene keeps the single hydrogen it has in the ring, and
    // both of its aromatic bonds are cut.
    expectSummary(core::summarizeSelection(ring.structure, {ring.atoms[0]}), {"CH", 13.0078, 13.02});
}

}  // namespace
