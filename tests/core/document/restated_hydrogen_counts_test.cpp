/*
 * Checks releaseRestatedHydrogenCounts, which drops a pinned hydrogen count when the editor would
 * reach that same count without it, keeps it otherwise, and leaves other overrides alone. The main
 * test builds each listed molecule both aromatic and Kekulé, with counts pinned exactly and with
 * every third atom given one more. It requires the Direct scratch build to agree with the
 * ThroughCommands build. Small hand-made structures then show a count released, a count kept, and
 * a structure with an unknown element left untouched.
 */
#include "core/document/restated_hydrogen_counts.h"

#include "core/document/parsed_structure.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drug-like molecules, salts, heterocycles with and without a Kekulé form of their
// own, tautomers, charges, radicals and isotopes.
const char* const kMolecules[] = {
    "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O",
    "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
    "c1cc[nH]c1",
    "c1ccc2[nH]ccc2c1",
    "c1c[nH]cn1",
    "c1cnc[nH]1",
    "O=c1cc[nH]c(=O)[nH]1",
    "c1ncc2nc[nH]c2n1",
    "c1nn[nH]n1",
    "c1cc[cH-]c1",
    "C[n+]1ccccc1",
    "O=c1cccc[nH]1",
    "c1ccsc1",
    "c1ccoc1",
    "c1ccc2cccc2cc1",
    "[O-][N+](=O)c1ccccc1",
    "NS(=O)(=O)c1ccc(N)cc1",
    "OP(=O)(O)O",
    "[NH3+]CC(=O)[O-]",
    "C[N+](C)(C)CCOC(=O)C.[Cl-]",
    "O=C([O-])c1ccccc1O.[Na+]",
    "[CH2]C",
    "[13CH3]O",
    "OB(O)c1ccccc1",
    "CN1CC[C@]23c4c5ccc(O)c4O[C@H]2[C@@H](O)C=C[C@H]3[C@H]1C5",
    "CC1(C)S[C@@H]2[C@H](NC(=O)Cc3ccccc3)C(=O)N2[C@H]1C(=O)O",
};

// The molecule laid out, with every atom's hydrogen count pinned as a file states
// it; every third atom is given one hydrogen more when `offByOne` is set.
core::ParsedStructure pinnedEverywhere(const std::string& smiles, bool kekule, bool offByOne)
{
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    if (kekule) {
        // Kekulize replaces aromatic bonds with alternating single and double bonds, so the
        // release is tried on both bond forms.
        RDKit::MolOps::Kekulize(*molecule);
    }
    RDDepict::compute2DCoords(*molecule);
    for (RDKit::Atom* atom : molecule->atoms()) {
        // Atoms 0, 3, 6 and so on get one more hydrogen than RDKit's total, giving counts that
        // differ from what the structure implies.
        const unsigned int extra = offByOne && atom->getIdx() % 3 == 0 ? 1 : 0;
        atom->setNumExplicitHs(atom->getTotalNumHs() + extra);
        // With no implicit hydrogens allowed, the explicit count is the atom's whole count, which
        // the pinned conversion then reads.
        atom->setNoImplicit(true);
    }
    // Refreshes cached valences without strict checking, since the extra hydrogens can exceed
    // normal valence.
    molecule->updatePropertyCache(false);
    return core::moleculeToPinnedParsedStructure(*molecule);
}

TEST(RestatedHydrogenCounts, TheDirectBuildGivesWhatTheCommandsGive)
{
    int released = 0;
    int kept = 0;
    for (const char* smiles : kMolecules) {
        for (const bool kekule : {false, true}) {
            for (const bool offByOne : {false, true}) {
                SCOPED_TRACE(std::string(smiles) + (kekule ? " kekulé" : " aromatic") +
                             (offByOne ? " off by one" : ""));
                const core::ParsedStructure pinned = pinnedEverywhere(smiles, kekule, offByOne);
                // Each build works on its own copy of the same pinned input, and the two results
                // must match in every atom and override.
                core::ParsedStructure direct = pinned;
                core::releaseRestatedHydrogenCounts(direct, core::ScratchBuild::Direct);
                core::ParsedStructure plain = pinned;
                core::releaseRestatedHydrogenCounts(plain, core::ScratchBuild::ThroughCommands);
                EXPECT_EQ(direct, plain);
                // Tallies kept and released counts over every atom of every variant, for the
                // checks below.
                for (const core::ParsedAtom& atom : plain.atoms) {
                    (atom.overrides.implicitHCount ? kept : released) += 1;
                }
            }
        }
    }
    // Both outcomes are exercised.
    EXPECT_GT(released, 100);
    EXPECT_GT(kept, 50);
}

TEST(RestatedHydrogenCounts, KeepsOnlyCountsTheEditorWouldNotReach)
{
    // Ethanol: the first carbon states its three hydrogens, the second claims one.
    core::ParsedStructure parsed;
    parsed.atoms = {{"C", 0.0, 0.0, {}}, {"C", 1.5, 0.0, {}}, {"O", 3.0, 0.0, {}}};
    parsed.bonds = {{0, 1, core::BondType::Single}, {1, 2, core::BondType::Single}};
    // Three hydrogens on the end carbon is what it gets anyway, so that count goes. The middle
    // carbon with two neighbours would get two, so its stated one stays.
    parsed.atoms[0].overrides.implicitHCount = 3;
    parsed.atoms[1].overrides.implicitHCount = 1;
    parsed.atoms[1].overrides.charge = 0;
    core::releaseRestatedHydrogenCounts(parsed);

    EXPECT_FALSE(parsed.atoms[0].overrides.implicitHCount.has_value());
    EXPECT_EQ(parsed.atoms[1].overrides.implicitHCount, 1u);
    EXPECT_EQ(parsed.atoms[1].overrides.charge, 0);  // other overrides stay
    // The oxygen had no count and gains none.
    EXPECT_FALSE(parsed.atoms[2].overrides.implicitHCount.has_value());
}

TEST(RestatedHydrogenCounts, AStructureTheEditorCannotBuildKeepsItsCounts)
{
    core::ParsedStructure parsed;
    // Qq is not an element, so the structure cannot be built and nothing is released, not even the
    // carbon's count of 3.
    parsed.atoms = {{"C", 0.0, 0.0, {}}, {"Qq", 1.5, 0.0, {}}};
    parsed.bonds = {{0, 1, core::BondType::Single}};
    parsed.atoms[0].overrides.implicitHCount = 3;
    const core::ParsedStructure before = parsed;
    core::releaseRestatedHydrogenCounts(parsed);
    // The whole structure is unchanged, overrides included.
    EXPECT_EQ(parsed, before);
}

}  // namespace
