// The pairing that shows a ring system has no Kekulé form stands in for the
// library's Kekulé assignment only where that can only fail: on real molecules in
// their aromatic form, and with ring atoms changed at random (nitrogens,
// charges, hydrogens) so that many have none, kekulizing each ring system with and
// without the shortcut gives the same answer and leaves the same molecule.

#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include "core/perception/aromatic_systems.h"
#include "core/perception/kekule_pairing.h"
#include "tests/test_support/changed_real_molecules.h"

namespace core {
namespace {

// Everything a failed or successful assignment may write.
std::string stateOf(const RDKit::ROMol& molecule)
{
    std::ostringstream state;
    for (const RDKit::Atom* atom : molecule.atoms()) {
        state << atom->getIsAromatic() << atom->getNumExplicitHs() << atom->getNoImplicit()
              << atom->getImplicitValence() << ' ';
    }
    state << '|';
    for (const RDKit::Bond* bond : molecule.bonds()) {
        state << bond->getIsAromatic() << static_cast<int>(bond->getBondType()) << ' ';
    }
    return state.str();
}

void changeRingAtomsAtRandom(RDKit::RWMol& molecule, std::mt19937& random)
{
    const auto pick = [&](unsigned count) {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random);
    };
    for (RDKit::Atom* atom : molecule.atoms()) {
        if (molecule.getRingInfo()->numAtomRings(atom->getIdx()) == 0) {
            continue;
        }
        switch (pick(10)) {
        case 0:
            atom->setAtomicNum(7);
            break;
        case 1:
            atom->setFormalCharge(static_cast<int>(pick(3)) - 1);
            break;
        case 2:
            atom->setNumExplicitHs(pick(2));
            atom->setNoImplicit(true);
            break;
        default:
            break;
        }
    }
}

TEST(KekulePairing, KekulizesRealMoleculesAndTheirChangedFormsAsTheLibraryDoes)
{
    std::mt19937 random(20261214);
    int shownWithout = 0;
    int compared = 0;
    test_support::forEachRealMolecule([&](const RDKit::RWMol& read, const std::string& smiles) {
        for (int variant = 0; variant < 4; ++variant) {
            RDKit::RWMol molecule(read);
            if (variant > 0) {
                changeRingAtomsAtRandom(molecule, random);
            }
            try {
                molecule.updatePropertyCache(false);
            } catch (const std::exception&) {
                continue;
            }
            for (const SystemSelection& selection : aromaticSystemsOf(molecule).selections) {
                SCOPED_TRACE(smiles + " variant " + std::to_string(variant));
                RDKit::RWMol byLibrary(molecule);
                RDKit::RWMol withPairing(molecule);
                RDKit::RWMol asked(molecule);
                const bool kekulized = kekulizeInPlace(byLibrary, selection, false);
                EXPECT_EQ(kekulizeInPlace(withPairing, selection, true), kekulized);
                EXPECT_EQ(stateOf(withPairing), stateOf(byLibrary));
                if (lacksKekuleForm(asked, selection)) {
                    EXPECT_FALSE(kekulized);
                    ++shownWithout;
                }
                ++compared;
            }
        }
    });
    EXPECT_GT(compared, 5000);
    EXPECT_GT(shownWithout, 1000);
}

}  // namespace
}  // namespace core
