#include "core/perception/cip_digraph_guard.h"

#include "core/layout/cleanup_layout_job.h"
#include "core/model/cancellation.h"
#include "core/perception/cip_labels.h"
#include "tests/test_support/cage_drawings.h"
#include "tests/test_support/changed_real_molecules.h"
#include "tests/test_support/parsed_documents.h"

#include <CIPLabeler/CIPLabeler.h>
#include <CIPLabeler/TooManyNodesException.h>
#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Atom ('a') and bond ('b') labels by library index; none where the labeller raised.
using Labels = std::optional<std::map<std::pair<char, unsigned>, std::string>>;

Labels labelsOf(const RDKit::ROMol& perceived, const boost::dynamic_bitset<>& atoms,
                const boost::dynamic_bitset<>& bonds, bool guarded)
{
    RDKit::RWMol copy(perceived);
    try {
        if (guarded) {
            core::assignCipLabelsWithinLimit(copy, atoms, bonds);
        } else {
            RDKit::CIPLabeler::assignCIPLabels(copy, atoms, bonds);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::map<std::pair<char, unsigned>, std::string> labels;
    std::string label;
    for (const RDKit::Atom* atom : copy.atoms()) {
        if (atom->getPropIfPresent(RDKit::common_properties::_CIPCode, label)) {
            labels[{'a', atom->getIdx()}] = label;
        }
    }
    for (const RDKit::Bond* bond : copy.bonds()) {
        if (bond->getPropIfPresent(RDKit::common_properties::_CIPCode, label)) {
            labels[{'b', bond->getIdx()}] = label;
        }
    }
    return labels;
}

boost::dynamic_bitset<> all(std::size_t size)
{
    boost::dynamic_bitset<> every(size);
    every.set();
    return every;
}

// The molecule as the labeller gets it from a drawing: tags from the wedges, then
// the stereo perception.
RDKit::RWMol perceivedDrawing(const core::Structure& structure)
{
    RDKit::RWMol copy(structure.molecule);
    core::prepareStereoFromDrawing(copy, core::kDefaultConformerId);
    constexpr bool kCleanIt = true;
    constexpr bool kForce = true;
    constexpr bool kFlagPossibleStereoCentres = true;
    RDKit::MolOps::assignStereochemistry(copy, kCleanIt, kForce, kFlagPossibleStereoCentres);
    return copy;
}

// The library builds its limit of digraph nodes for the carbon, in seconds, before
// it raises; the guard says so at once, and every road that labels gives the
// answer it gives when the labeller raises.
TEST(CipDigraphGuard, ACentreBesideABoronIcosahedronIsPastTheLimitBeforeTheLibraryRuns)
{
    const auto drawn = test_support::documentFromParsed(test_support::carbonWedgedBetweenBoronCages(),
                                                        test_support::kAtCanvasScale);
    RDKit::RWMol perceived = perceivedDrawing(drawn->structure);
    constexpr unsigned kCarbon = 12;
    ASSERT_EQ(perceived.getAtomWithIdx(kCarbon)->getSymbol(), "C");
    ASSERT_NE(perceived.getAtomWithIdx(kCarbon)->getChiralTag(), RDKit::Atom::CHI_UNSPECIFIED);
    const auto bonds = all(perceived.getNumBonds());
    EXPECT_EQ(core::cipDigraphNodesNeeded(perceived, all(perceived.getNumAtoms()), bonds),
              core::kCipDigraphNodeLimit);
    boost::dynamic_bitset<> carbonAlone(perceived.getNumAtoms());
    carbonAlone.set(kCarbon);
    EXPECT_EQ(core::cipDigraphNodesNeeded(perceived, carbonAlone, bonds), core::kCipDigraphNodeLimit);
    EXPECT_THROW(core::assignCipLabelsWithinLimit(perceived), RDKit::CIPLabeler::TooManyNodesException);

    EXPECT_TRUE(core::cipLabels(drawn->structure).atomLabels.empty());
    EXPECT_FALSE(core::labelsAnyAtom(drawn->structure));
    RDKit::RWMol labelled(drawn->structure.molecule);
    EXPECT_THROW(core::labelStereoFromDrawing(labelled, core::kDefaultConformerId),
                 RDKit::CIPLabeler::TooManyNodesException);
    // Clean-up leaves a drawing whose labels it cannot work out as it is.
    auto cleanup = core::makeCleanupLayoutJob(drawn->structure);
    ASSERT_TRUE(cleanup.has_value());
    EXPECT_TRUE(core::runCleanupLayoutJob(std::move(*cleanup), core::makeCancellationFlag()).positions.empty());
}

// Trans-fused oxane rings in a row, as in the ladder polyethers of red-tide
// toxins: every fusion carbon a stereocentre, the paths between them doubling
// with each ring.
std::unique_ptr<RDKit::RWMol> etherLadder(unsigned rings)
{
    auto ladder = std::make_unique<RDKit::RWMol>();
    const auto add = [&](int element) { return ladder->addAtom(new RDKit::Atom(element), false, true); };
    std::vector<unsigned> upper;
    std::vector<unsigned> lower;
    for (unsigned i = 0; i <= rings; ++i) {
        upper.push_back(add(6));
        lower.push_back(add(6));
        ladder->addBond(upper[i], lower[i], RDKit::Bond::SINGLE);
    }
    for (unsigned i = 0; i < rings; ++i) {
        const unsigned top = add(i % 2 == 0 ? 8 : 6);
        const unsigned bottom = add(i % 2 == 0 ? 6 : 8);
        ladder->addBond(upper[i], top, RDKit::Bond::SINGLE);
        ladder->addBond(top, upper[i + 1], RDKit::Bond::SINGLE);
        ladder->addBond(lower[i], bottom, RDKit::Bond::SINGLE);
        ladder->addBond(bottom, lower[i + 1], RDKit::Bond::SINGLE);
    }
    RDKit::MolOps::sanitizeMol(*ladder);
    return ladder;
}

// Every atom tagged, and every double bond given the geometry of a 2D layout: the
// perception keeps the tags of the atoms that can be centres.
void tagEveryPossibleCentre(RDKit::RWMol& molecule)
{
    RDDepict::compute2DCoords(molecule);
    RDKit::MolOps::detectBondStereochemistry(molecule);
    for (RDKit::Atom* atom : molecule.atoms()) {
        atom->setChiralTag(atom->getIdx() % 2 == 0 ? RDKit::Atom::CHI_TETRAHEDRAL_CCW
                                                   : RDKit::Atom::CHI_TETRAHEDRAL_CW);
    }
}

// The labels of the whole molecule and of each centre alone (as the InChI export
// asks), guarded and not; returns the most digraph nodes the guard found needed.
std::size_t expectLabelledAsTheLibraryLabels(RDKit::RWMol& molecule, const std::string& name)
{
    SCOPED_TRACE(name);
    constexpr bool kCleanIt = true;
    constexpr bool kForce = true;
    constexpr bool kFlagPossibleStereoCentres = true;
    RDKit::MolOps::assignStereochemistry(molecule, kCleanIt, kForce, kFlagPossibleStereoCentres);
    const auto atoms = all(molecule.getNumAtoms());
    const auto bonds = all(molecule.getNumBonds());
    const std::size_t needed = core::cipDigraphNodesNeeded(molecule, atoms, bonds);
    EXPECT_LT(needed, core::kCipDigraphNodeLimit);
    EXPECT_EQ(labelsOf(molecule, atoms, bonds, true), labelsOf(molecule, atoms, bonds, false));
    const boost::dynamic_bitset<> noBonds(molecule.getNumBonds());
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (atom->getChiralTag() != RDKit::Atom::CHI_UNSPECIFIED) {
            boost::dynamic_bitset<> centre(molecule.getNumAtoms());
            centre.set(atom->getIdx());
            EXPECT_EQ(labelsOf(molecule, centre, noBonds, true), labelsOf(molecule, centre, noBonds, false));
        }
    }
    return needed;
}

// The guard calls the library wherever the library labels a real molecule, so the
// labels are the library's: the NCI sample with every possible centre tagged,
// steroids, macrolides, taxanes and ether ladders as drawn. None comes near the
// limit: the most any needs is about a hundredth of it.
TEST(CipDigraphGuard, RealMoleculesAreLabelledAsTheLibraryLabelsThem)
{
    std::size_t most = 0;
    test_support::forEachRealMolecule([&](RDKit::RWMol& molecule, const std::string& smiles) {
        tagEveryPossibleCentre(molecule);
        most = std::max(most, expectLabelledAsTheLibraryLabels(molecule, smiles));
    });
    const char* drawnWithStereo[] = {
        // cholesterol, testosterone, erythromycin, paclitaxel
        "C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)O)C)C",
        "C[C@]12CC[C@H]3[C@H]([C@@H]1CC[C@@H]2O)CCC4=CC(=O)CC[C@]34C",
        "CC[C@@H]1[C@@]([C@@H]([C@H](C(=O)[C@@H](C[C@@]([C@@H]([C@H]([C@@H]([C@H](C(=O)O1)C)O[C@H]2C[C@@]([C@H]"
        "([C@@H](O2)C)O)(C)OC)C)O[C@H]3[C@@H]([C@H](C[C@H](O3)C)N(C)C)O)(C)O)C)C)O)(C)O",
        "CC1=C2[C@@]([C@]([C@H]([C@@H]3[C@]4([C@H](OC4)C[C@@H]([C@]3(C(=O)[C@@H]2OC(=O)C)C)O)OC(=O)C)OC(=O)c5ccccc5)"
        "(C[C@@H]1OC(=O)[C@H](O)[C@@H](NC(=O)c6ccccc6)c7ccccc7)O)(C)C",
    };
    std::size_t labelled = 0;
    for (const char* smiles : drawnWithStereo) {
        std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
        ASSERT_TRUE(molecule) << smiles;
        most = std::max(most, expectLabelledAsTheLibraryLabels(*molecule, smiles));
        const Labels labels =
            labelsOf(*molecule, all(molecule->getNumAtoms()), all(molecule->getNumBonds()), true);
        labelled += labels ? labels->size() : 0;
    }
    EXPECT_EQ(labelled, 8u + 6u + 18u + 11u);
    for (const unsigned rings : {4u, 8u, 12u}) {
        auto ladder = etherLadder(rings);
        tagEveryPossibleCentre(*ladder);
        most = std::max(most, expectLabelledAsTheLibraryLabels(*ladder, std::to_string(rings) + " ether rings"));
    }
    EXPECT_LT(most, core::kCipDigraphNodeLimit / 50);
}

}  // namespace
