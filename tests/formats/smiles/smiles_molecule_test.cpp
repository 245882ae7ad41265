#include "formats/smiles/smiles_molecule.h"

#include "tests/test_support/changed_real_molecules.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

namespace {

TEST(SmilesMolecule, UnreadableSmilesGivesNoJob)
{
    EXPECT_FALSE(formats_smiles::layoutJobFromSmiles("C1CC"));  // unclosed ring
    EXPECT_FALSE(formats_smiles::layoutJobFromSmiles("not a molecule"));
    EXPECT_FALSE(formats_smiles::layoutJobFromSmiles("C(C)(C)(C)(C)C"));  // parses, fails sanitising
    EXPECT_FALSE(formats_smiles::layoutJobFromSmiles("c1cccc1"));         // no form, with any hydrogens
}

std::unique_ptr<RDKit::RWMol> libraryReading(const std::string& smiles)
{
    try {
        return std::unique_ptr<RDKit::RWMol>(
            RDKit::SmilesToMol(smiles, formats_smiles::keepingWrittenHydrogens()));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// A hydrogen written as an atom is an atom of the reading, also of a ring read
// through the editor's own hydrogens and of a stereocentre it defines.
TEST(SmilesMolecule, HydrogensWrittenAsAtomsStayAtoms)
{
    struct Case {
        const char* smiles;
        unsigned int atoms;
    };
    const Case cases[] = {
        {"[H]OC(=O)c1ccccc1", 10},
        {"[H]c1ccnc1", 6},  // pyrrole written without its NH
        {"[H][C@@](N)(C)C(=O)O", 7},
        {"[2H]C([H])([H])[H]", 5},
        {"[H][H]", 2},
        {"[NH4+]", 1},  // hydrogens written as a count stay a count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        const std::optional<core::LayoutJob> job = formats_smiles::layoutJobFromSmiles(c.smiles);
        ASSERT_TRUE(job && job->molecule);
        EXPECT_EQ(job->molecule->getNumAtoms(), c.atoms);
    }
}

// CXSMILES extensions take effect as in the library's own reading: coordinates, a
// wedge that makes a stereocentre, coordinates of a ring read without its NH.
TEST(SmilesMolecule, ExtensionsAreReadAsTheLibraryReadsThem)
{
    for (const char* smiles : {"CC(O)N |(0,0,;1,0,;2,0,;1,1,)|", "CC(O)N |(0,0,;1,0,;2,0,;1,1,),wU:1.0|",
                               "c1ccnc1 |(0,0,;1,0,;1.3,1,;0.5,1.6,;-0.3,1,)|"}) {
        SCOPED_TRACE(smiles);
        const std::optional<core::LayoutJob> job = formats_smiles::layoutJobFromSmiles(smiles);
        ASSERT_TRUE(job && job->molecule);
        EXPECT_EQ(job->molecule->getNumConformers(), 1U);
        if (const std::unique_ptr<RDKit::RWMol> library = libraryReading(smiles)) {
            EXPECT_EQ(RDKit::MolToSmiles(*job->molecule), RDKit::MolToSmiles(*library));
        }
    }
}

// Everything of a read molecule that reaches the editor: atoms with their charges,
// pinned hydrogens and chiral tags, bonds with their types, directions and stereo.
void expectSameReading(const RDKit::ROMol& ours, const RDKit::ROMol& library)
{
    EXPECT_EQ(RDKit::MolToSmiles(ours), RDKit::MolToSmiles(library));
    ASSERT_EQ(ours.getNumAtoms(), library.getNumAtoms());
    ASSERT_EQ(ours.getNumBonds(), library.getNumBonds());
    for (const RDKit::Atom* atom : ours.atoms()) {
        const RDKit::Atom* theirs = library.getAtomWithIdx(atom->getIdx());
        EXPECT_EQ(atom->getAtomicNum(), theirs->getAtomicNum());
        EXPECT_EQ(atom->getFormalCharge(), theirs->getFormalCharge());
        EXPECT_EQ(atom->getNumExplicitHs(), theirs->getNumExplicitHs());
        EXPECT_EQ(atom->getNoImplicit(), theirs->getNoImplicit());
        EXPECT_EQ(atom->getTotalNumHs(), theirs->getTotalNumHs());
        EXPECT_EQ(atom->getChiralTag(), theirs->getChiralTag());
    }
    for (const RDKit::Bond* bond : ours.bonds()) {
        const RDKit::Bond* theirs = library.getBondWithIdx(bond->getIdx());
        EXPECT_EQ(bond->getBeginAtomIdx(), theirs->getBeginAtomIdx());
        EXPECT_EQ(bond->getBondType(), theirs->getBondType());
        EXPECT_EQ(bond->getBondDir(), theirs->getBondDir());
        EXPECT_EQ(bond->getStereo(), theirs->getStereo());
    }
}

// The reading reads the SMILES a second time as written, to find the rings written
// aromatic; wherever the library reads a SMILES and finds those rings aromatic
// itself, the reading must be the library's. The real molecules come written in
// Kekulé form and, as the library writes them back, in aromatic form with
// bracketed NH and stereo.
TEST(SmilesMolecule, ReadsEverySmilesTheLibraryReadsAsTheLibraryDoes)
{
    int compared = 0;
    test_support::forEachRealSmiles([&](const std::string& written) {
        const std::unique_ptr<RDKit::RWMol> kekule = libraryReading(written);
        if (!kekule) {
            return;
        }
        for (const std::string& smiles : {written, RDKit::MolToSmiles(*kekule)}) {
            SCOPED_TRACE(smiles);
            const std::unique_ptr<RDKit::RWMol> library = libraryReading(smiles);
            const std::optional<core::LayoutJob> ours = formats_smiles::layoutJobFromSmiles(smiles);
            ASSERT_TRUE(ours && ours->molecule);
            if (library) {
                expectSameReading(*ours->molecule, *library);
                ++compared;
            }
        }
    });
    EXPECT_GT(compared, 9000);
}

}  // namespace
