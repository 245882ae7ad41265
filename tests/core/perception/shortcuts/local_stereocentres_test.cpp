#include "core/perception/shortcuts/local_stereocentres.h"

#include "core/perception/cip_labels.h"
#include "tests/test_support/changed_real_molecules.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {
namespace {

// The whole molecule's answer for every atom, or none where the perception raises.
std::optional<std::vector<bool>> wholeAnswers(const RDKit::ROMol& molecule)
{
    try {
        return possibleTetrahedralCentres(molecule);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// What the local decision reads: a copy with the property cache and the ring search
// that the perception would make.
RDKit::RWMol prepared(const RDKit::ROMol& molecule)
{
    RDKit::RWMol copy(molecule);
    copy.updatePropertyCache(false);
    if (!copy.getRingInfo()->isInitialized()) {
        RDKit::MolOps::fastFindRings(copy);
    }
    return copy;
}

struct Tally {
    int atoms = 0;
    int centres = 0;
};

// Empty when the local decision gives the whole molecule's answer for each of the
// atoms; the first difference otherwise.
std::string disagreementAt(const RDKit::ROMol& molecule, const std::vector<unsigned>& atoms, Tally& tally)
{
    const std::optional<std::vector<bool>> whole = wholeAnswers(molecule);
    const RDKit::RWMol copy = prepared(molecule);
    for (const unsigned atom : atoms) {
        std::optional<bool> local;
        try {
            local = localPossibleTetrahedralCentre(copy, atom);
        } catch (const std::exception&) {
            if (whole) {
                return "atom " + std::to_string(atom) + ": the local decision raised";
            }
            continue;
        }
        if (!whole) {
            return "atom " + std::to_string(atom) + ": the perception raised, the local decision did not";
        }
        if (!local) {
            return "atom " + std::to_string(atom) + ": no local decision";
        }
        if (*local != whole->at(atom)) {
            return "atom " + std::to_string(atom) + ": local " + std::to_string(*local) + ", whole " +
                   std::to_string(whole->at(atom));
        }
        ++tally.atoms;
        tally.centres += *local ? 1 : 0;
    }
    return "";
}

std::vector<unsigned> allAtoms(const RDKit::ROMol& molecule)
{
    std::vector<unsigned> atoms;
    for (const RDKit::Atom* atom : molecule.atoms()) {
        atoms.push_back(atom->getIdx());
    }
    return atoms;
}

// Every atom of the molecule as it stands, then both ends of each bond made the
// plain single bond that a wedge or hash makes it.
std::string disagreement(const RDKit::ROMol& molecule, Tally& tally)
{
    const std::string asDrawn = disagreementAt(molecule, allAtoms(molecule), tally);
    if (!asDrawn.empty()) {
        return "as drawn, " + asDrawn;
    }
    for (const RDKit::Bond* bond : molecule.bonds()) {
        RDKit::RWMol single(molecule);
        RDKit::Bond* retyped = single.getBondWithIdx(bond->getIdx());
        retyped->setBondType(RDKit::Bond::SINGLE);
        retyped->setIsAromatic(false);
        retyped->setBondDir(RDKit::Bond::NONE);
        const std::string made = disagreementAt(single, {bond->getBeginAtomIdx(), bond->getEndAtomIdx()}, tally);
        if (!made.empty()) {
            return "bond " + std::to_string(bond->getIdx()) + " made single, " + made;
        }
    }
    return "";
}

// For every atom of the real molecules, pasted and with some atoms changed, and
// for both ends of every bond once it is single, the neighbourhood gives the whole
// drawing's answer.
TEST(LocalStereocentres, RealMoleculesGetTheWholeMoleculesAnswer)
{
    ASSERT_TRUE(knownLegacyStereoReads());
    Tally tally;
    test_support::expectAgreementAsPastedAndChanged(
        [&](Structure& structure) { return disagreement(structure.molecule, tally); }, 11);
    // Not vacuous: many atoms decided, thousands of them centres.
    EXPECT_GT(tally.atoms, 500000);
    EXPECT_GT(tally.centres, 5000);
}

// Read as written, hydrogens drawn as atoms kept.
std::unique_ptr<RDKit::RWMol> moleculeFrom(const std::string& smiles)
{
    RDKit::SmilesParserParams params;
    params.removeHs = false;
    return std::unique_ptr<RDKit::RWMol>(RDKit::SmilesToMol(smiles, params));
}

// Drawings where the answer rests on more than the first few bonds, or on the
// library's particular rules for the atom itself.
TEST(LocalStereocentres, HardCasesGetTheWholeMoleculesAnswer)
{
    const char* const cases[] = {
        // Branches that differ only far away, or never.
        "CCCCCCCCCC(O)CCCCCCCCC",
        "CCCCCCCCCC(O)CCCCCCCCCC",
        "OC(CCCCCCCCCCCCC[13CH3])CCCCCCCCCCCCCC",
        "CCC(O)CC",
        "CC(C)C(N)C(=O)NC(C(C)C)C(=O)O",
        "OC(c1ccccc1)c1ccccc1",
        "OC(c1ccccc1)c1ccc(C)cc1",
        "CC(C)(C)C(O)C(C)(C)C",
        "CCCCCP(SC#N)SC#[NH+]",
        // Ring centres: alike ring neighbours, told apart only across the ring.
        "CC1CCC(C)CC1",
        "CC1CCC(O)CC1",
        "OC1CCCCC1",
        "OC1CCC2CCCCC2C1",
        "C1CC2CCC1C2",
        "CC1CC2CCC1C2",
        // Hydrogens drawn as atoms, isotopes, charges.
        "[H]C([H])(O)C",
        "[H]C(C)(O)CC",
        "[2H]C(C)(O)CC",
        "CC([NH3+])C(=O)[O-]",
        // The atom's own rules: phosphines, arsines, sulfoxides, sulfonium, nitrogen
        // in three-membered rings and at bridgeheads.
        "CP(CC)c1ccccc1",
        "P",
        "C[PH]CC",
        "C[As](CC)c1ccccc1",
        "CS(=O)CC",
        "C[S+](CC)c1ccccc1",
        "C[Se](=O)CC",
        "CN1CC1C",
        "C1CN2CCC1CC2",
        "CN(C)CC",
        "O=P(O)(O)OCC(O)CO",
        "CC(=O)OP(=O)(OC)OC",
        "C[N+](C)(CC)CCC",
        // Several fragments: a fragment's answer does not depend on the others.
        "CCC(C)O.CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC",
        "CC(O)CC.[Na+].[Cl-]",
    };
    Tally tally;
    for (const char* smiles : cases) {
        SCOPED_TRACE(smiles);
        const std::unique_ptr<RDKit::RWMol> molecule = moleculeFrom(smiles);
        ASSERT_NE(molecule, nullptr);
        EXPECT_EQ(disagreement(*molecule, tally), "");
    }
    // Ring centres whose far ring carbon carries more than a branch is followed for,
    // every atom as drawn.
    const std::string longChain(300, 'C');
    for (const std::string& smiles : {"CC1CCC(" + longChain + ")CC1", "OC1CCC(" + longChain + "O)CC1"}) {
        SCOPED_TRACE(smiles);
        const std::unique_ptr<RDKit::RWMol> molecule = moleculeFrom(smiles);
        ASSERT_NE(molecule, nullptr);
        EXPECT_EQ(disagreementAt(*molecule, allAtoms(*molecule), tally), "");
    }
}

// Chiral tags and cis/trans directions make the perception rank again with the
// labels they give; the local decision leaves those drawings to it.
TEST(LocalStereocentres, TagsAndDirectionsAreLeftToTheWholeMolecule)
{
    for (const char* smiles : {"C[C@H](O)CC", "C/C=C/C(O)CC"}) {
        SCOPED_TRACE(smiles);
        const std::unique_ptr<RDKit::RWMol> molecule = moleculeFrom(smiles);
        ASSERT_NE(molecule, nullptr);
        const RDKit::RWMol copy = prepared(*molecule);
        EXPECT_EQ(localPossibleTetrahedralCentre(copy, 3), std::nullopt);
    }
}

}  // namespace
}  // namespace core
