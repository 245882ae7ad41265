/*
 * Checks that the inputs captured for stereo labelling change when anything the labelling reads
 * changes, and stay equal when only what it rewrites or never reads changes. Each case prepares
 * two copies of the wedged pentenol, alters one through a lambda, captures both with
 * StereoLabelInputs::capture and compares the results. The last test replaces a ring list with the
 * symmetrized search's ring listed in reverse, and expects equality only when that ring is not
 * aromatic.
 */
#include "core/perception/shortcuts/stereo_label_inputs.h"

#include "core/perception/cip_labels.h"
#include "tests/test_support/structure_fixtures.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace core {
namespace {

// (E)-pent-3-en-2-ol with its wedged centre, prepared for labelling: a tagged
// centre, directed single bonds around the double bond.
RDKit::RWMol preparedPentenol()
{
    // The fixture is copied, so each caller gets its own molecule to alter.
    RDKit::RWMol molecule(test_support::pentenolWithWedge(false).structure.molecule);
    // Preparation turns the wedge and the drawn double bond into a chiral tag and bond directions;
    // the first two changes below assert that these are present before they alter them.
    prepareStereoFromDrawing(molecule, kDefaultConformerId);
    return molecule;
}

bool sameInputs(RDKit::RWMol& a, RDKit::RWMol& b)
{
    // Both captures are checked to be present, because two empty results would compare equal and
    // hide a failed capture as "same inputs".
    const auto first = StereoLabelInputs::capture(a);
    const auto second = StereoLabelInputs::capture(b);
    EXPECT_TRUE(first && second);
    return first == second;
}

using Changes = std::vector<std::pair<std::string, std::function<void(RDKit::RWMol&)>>>;

// Each change, made to one of two prepared copies, leaves their inputs equal or not.
void expectInputsEqualAfter(const Changes& changes, bool equal)
{
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Both copies are prepared fresh for every change, so no change carries over into the next
        // case.
        RDKit::RWMol reference = preparedPentenol();
        RDKit::RWMol changed = preparedPentenol();
        change(changed);
        EXPECT_EQ(sameInputs(reference, changed), equal);
    }
}

TEST(StereoLabelInputs, EveryInputTheLabellingReadsCounts)
{
    const Changes changes = {
        {"inverted centre",
         [](RDKit::RWMol& m) {
             // Atom 1 is the wedged centre; the assertion confirms that preparation tagged it, so
             // inverting it changes what the labelling reads.
             RDKit::Atom* centre = m.getAtomWithIdx(1);
             ASSERT_NE(centre->getChiralTag(), RDKit::Atom::CHI_UNSPECIFIED);
             centre->invertChirality();
         }},
        {"direction beside the double bond",
         [](RDKit::RWMol& m) {
             // Bond 3 lies beside the double bond; its direction is swapped between the two
             // directions, so it stays directed but points the other way.
             RDKit::Bond* bond = m.getBondWithIdx(3);
             ASSERT_NE(bond->getBondDir(), RDKit::Bond::NONE);
             bond->setBondDir(bond->getBondDir() == RDKit::Bond::ENDUPRIGHT ? RDKit::Bond::ENDDOWNRIGHT
                                                                            : RDKit::Bond::ENDUPRIGHT);
         }},
        {"explicit hydrogen", [](RDKit::RWMol& m) { m.getAtomWithIdx(5)->setNumExplicitHs(1); }},
        {"double bond marked either",
         [](RDKit::RWMol& m) { m.getBondWithIdx(2)->setStereo(RDKit::Bond::STEREOANY); }},
        {"atom map number", [](RDKit::RWMol& m) { m.getAtomWithIdx(0)->setProp("molAtomMapNumber", 3); }},
        {"unknown stereo on a bond", [](RDKit::RWMol& m) { m.getBondWithIdx(0)->setProp("_UnknownStereo", 1); }},
        {"a ring search that puts the double bond in a ring",
         [](RDKit::RWMol& m) {
             // The ring need not exist in the molecule: a ring of atoms 1 to 4 through bonds 0 to
             // 3 contains bond 2, the double bond, and the captured inputs must still notice it.
             RDKit::RingInfo& rings = *m.getRingInfo();
             rings.reset();
             rings.initialize();
             rings.addRing({1, 2, 3, 4}, {1, 2, 3, 0});
         }},
    };
    expectInputsEqualAfter(changes, false);
}

TEST(StereoLabelInputs, WhatTheLabellingRewritesOrNeverReadsDoesNotCount)
{
    const Changes changes = {
        {"nothing", [](RDKit::RWMol&) {}},
        {"old labels and ranks",
         [](RDKit::RWMol& m) {
             // Old labels, ranks and the chirality-possible mark are the labelling's own output,
             // which it writes again, so they must not make inputs differ.
             m.getAtomWithIdx(1)->setProp(RDKit::common_properties::_CIPCode, std::string("S"));
             m.getAtomWithIdx(2)->setProp(RDKit::common_properties::_CIPRank, 7u);
             m.getAtomWithIdx(2)->setProp(RDKit::common_properties::_ChiralityPossible, 1);
         }},
        {"moved atoms", [](RDKit::RWMol& m) { m.getConformer().getAtomPos(4).x += 3.0; }},
        {"molecule property", [](RDKit::RWMol& m) { m.setProp("note", std::string("laid out")); }},
    };
    expectInputsEqualAfter(changes, true);
}

TEST(StereoLabelInputs, RingSearchesThatAnswerAlikeCountAsEqualUnlessRingsAreAromatic)
{
    // The perception's quick search and the layout's symmetrized one find the same
    // ring; here it is listed the other way round.
    for (const bool aromatic : {false, true}) {
        SCOPED_TRACE(aromatic);
        test_support::DrawnRing ring = aromatic ? test_support::aromaticBenzene() : test_support::cyclohexane();
        RDKit::RWMol quick(ring.structure.molecule);
        prepareStereoFromDrawing(quick, kDefaultConformerId);
        RDKit::RWMol symmetrized(quick);
        // The symmetrized copy starts from the prepared one, so the two differ only in their ring
        // lists.
        RDKit::MolOps::symmetrizeSSSR(symmetrized);
        RDKit::RingInfo& rings = *symmetrized.getRingInfo();
        // Atoms and bonds of the first ring are reversed, so the same ring is listed in the other
        // direction.
        const std::vector<int> atoms(rings.atomRings()[0].rbegin(), rings.atomRings()[0].rend());
        const std::vector<int> bonds(rings.bondRings()[0].rbegin(), rings.bondRings()[0].rend());
        rings.reset();
        rings.initialize();
        rings.addRing(atoms, bonds);
        // Equal only for cyclohexane; for aromatic benzene the ring order itself counts.
        EXPECT_EQ(sameInputs(quick, symmetrized), !aromatic);
    }
}

}  // namespace
}  // namespace core
