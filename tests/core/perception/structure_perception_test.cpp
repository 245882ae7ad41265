/*
 * Tests aromaticity perception on a Structure, drawn through the shared fixtures. A run of
 * perceiveAromaticity marks rings aromatic, records their drawn types in kekuleTypes, places
 * automatic hydrogens where a Kekulé form needs them, and restores remembered types when a ring is
 * broken. It returns a PerceptionDelta of what it replaced, which applyPerceptionDelta uses to put
 * the earlier state back. stateOf snapshots the perceived state, so tests can compare states
 * before and after a run or a restore.
 */
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/structure.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/perception_delta.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/structure_perception.h"
#include "core/perception/structure_summary.h"
#include "tests/test_support/perceived_state.h"
#include "tests/test_support/structure_fixtures.h"

namespace core {
namespace {

using enum BondType;
using test_support::DrawnRing;
using test_support::PerceivedState;
using test_support::stateOf;

// Pairs ring.bonds[i] with types[i] in ring order; types must be at least as long as the ring's
// bond list. For kekuleBenzene and six types, the map gets six entries.
KekuleTypeMap drawnTypes(const DrawnRing& ring, const std::vector<BondType>& types)
{
    KekuleTypeMap map;
    for (std::size_t i = 0; i < ring.bonds.size(); ++i) {
        map[ring.bonds[i]] = types[i];
    }
    return map;
}

TEST(Perception, KekuleBenzeneBecomesAromaticAndRemembersTheDrawnPattern)
{
    DrawnRing ring = test_support::kekuleBenzene();
    const std::vector<BondType> drawn{Single, Double, Single, Double, Single, Double};

    const PerceptionDelta delta = perceiveAromaticity(ring.structure);

    ASSERT_TRUE(delta.valid);
    // All six bonds change from their drawn type to aromatic, so the delta records six previous
    // types, each matching the drawn pattern.
    EXPECT_EQ(delta.previousBondTypes.size(), 6u);
    for (const auto& [id, type] : delta.previousBondTypes) {
        EXPECT_EQ(type, drawnTypes(ring, drawn).at(id));
    }
    for (const BondId id : ring.bonds) {
        EXPECT_EQ(ring.structure.findBond(id)->type, Aromatic);
        // Each bond is marked aromatic both in the Structure and on its matching bond in the
        // underlying molecule.
        EXPECT_TRUE(ring.structure.molecule.getBondWithIdx(ring.structure.bondIndexById.at(id))->getIsAromatic());
    }
    EXPECT_EQ(ring.structure.kekuleTypes, drawnTypes(ring, drawn));
    // Benzene's carbons need no added hydrogen for a Kekulé form, so no automatic hydrogens are
    // placed.
    EXPECT_TRUE(ring.structure.automaticHydrogens.empty());
    EXPECT_TRUE(ring.structure.molecule.getAtomWithIdx(0)->getIsAromatic());
}

TEST(Perception, SecondRunOnAPerceivedRingChangesNothing)
{
    DrawnRing ring = test_support::kekuleBenzene();
    perceiveAromaticity(ring.structure);
    const PerceivedState perceived = stateOf(ring.structure);

    // The ring is already aromatic, so the second run replaces no bond types and leaves the
    // snapshot equal.
    const PerceptionDelta delta = perceiveAromaticity(ring.structure);

    EXPECT_TRUE(delta.valid);
    EXPECT_TRUE(delta.previousBondTypes.empty());
    EXPECT_EQ(stateOf(ring.structure), perceived);
}

TEST(Perception, AromaticPyrroleGetsOneHydrogenOnItsNitrogen)
{
    DrawnRing ring = test_support::pyrroleWithoutHydrogen();
    // atoms[0] is the ring nitrogen in this fixture.
    const AtomId nitrogen = ring.atoms[0];

    const PerceptionDelta delta = perceiveAromaticity(ring.structure);

    ASSERT_TRUE(delta.valid);
    // The bonds are already drawn aromatic, so no types are replaced; the change lies only in the
    // hydrogens and the Kekulé map.
    EXPECT_TRUE(delta.previousBondTypes.empty());
    EXPECT_EQ(ring.structure.automaticHydrogens, (HydrogenCountMap{{nitrogen, 1}}));
    EXPECT_EQ(ring.structure.kekuleTypes.size(), 5u);
    // The nitrogen takes the hydrogen, so both of its bonds are single in the Kekulé form.
    EXPECT_EQ(ring.structure.kekuleTypes.at(ring.bonds[0]), Single);
    EXPECT_EQ(ring.structure.kekuleTypes.at(ring.bonds[4]), Single);
    const RDKit::Atom* n = ring.structure.molecule.getAtomWithIdx(0);
    // The hydrogen is written onto the atom as an explicit count, with implicit hydrogens turned
    // off so that the atom carries only that one.
    EXPECT_EQ(n->getNumExplicitHs(), 1u);
    EXPECT_TRUE(n->getNoImplicit());
    EXPECT_EQ(automaticHydrogenCount(ring.structure, nitrogen), 1);
    EXPECT_EQ(ring.structure.findBond(ring.bonds[2])->type, Aromatic);
}

TEST(Perception, HydrogenGoesToThePreferredNitrogen)
{
    // An imidazole: either nitrogen can carry the hydrogen. Without a hint the lower
    // index wins; drawn with one nitrogen between two single bonds, that one wins.
    struct Case {
        const char* name;
        std::vector<BondType> types;
        // Index into ring.atoms of the nitrogen expected to carry the hydrogen.
        std::size_t expectedAtom;
    };
    const Case cases[] = {
        {"aromatic bonds", std::vector<BondType>(5, Aromatic), 0},
        {"N3 between single bonds", {Double, Single, Single, Double, Single}, 2},
        {"N1 between single bonds", {Single, Double, Single, Double, Single}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As the cases read, bond i joins atom i to atom i+1 around the ring: in the second case
        // bonds 1 and 2 are both single and flank atom 2, so that nitrogen wins over the lower
        // index 0.
        DrawnRing ring = test_support::drawRing({"N", "C", "N", "C", "C"}, c.types);
        ASSERT_TRUE(perceiveAromaticity(ring.structure).valid);
        EXPECT_EQ(ring.structure.automaticHydrogens, (HydrogenCountMap{{ring.atoms[c.expectedAtom], 1}}));
        for (const BondId id : ring.bonds) {
            EXPECT_EQ(ring.structure.findBond(id)->type, Aromatic);
        }
    }
}

TEST(Perception, KekulePyrroleKeepsItsDrawnPatternAndGetsTheHydrogen)
{
    DrawnRing ring = test_support::kekulePyrroleWithoutHydrogen();
    const std::vector<BondType> drawn{Single, Double, Single, Double, Single};

    ASSERT_TRUE(perceiveAromaticity(ring.structure).valid);

    // The drawn Kekulé pattern is kept as given, not replaced by one that perception finds itself.
    EXPECT_EQ(ring.structure.kekuleTypes, drawnTypes(ring, drawn));
    EXPECT_EQ(ring.structure.automaticHydrogens, (HydrogenCountMap{{ring.atoms[0], 1}}));
    EXPECT_EQ(ring.structure.findBond(ring.bonds[1])->type, Aromatic);
}

TEST(Perception, HashInAnAromaticRingComesBackWhenTheRingIsBroken)
{
    DrawnRing ring =
        test_support::drawRing({"C", "C", "C", "C", "C", "C"}, {Hash, Double, Single, Double, Single, Double});
    Structure& structure = ring.structure;
    perceiveAromaticity(structure);
    ASSERT_EQ(structure.findBond(ring.bonds[0])->type, Aromatic);
    // The hash bond is shown as aromatic, but its drawn type, hash, is remembered.
    ASSERT_EQ(structure.kekuleTypes.at(ring.bonds[0]), Hash);

    // Removing one bond opens the ring, so the five remaining bonds are no longer aromatic.
    structure.removeBond(ring.bonds[3]);
    const PerceptionDelta delta = perceiveAromaticity(structure);

    ASSERT_TRUE(delta.valid);
    // Each of the five bonds left gets its remembered type back, so the delta records five
    // previous aromatic types.
    EXPECT_EQ(delta.previousBondTypes.size(), 5u);
    EXPECT_EQ(structure.findBond(ring.bonds[0])->type, Hash);
    EXPECT_EQ(structure.findBond(ring.bonds[1])->type, Double);
    EXPECT_EQ(structure.findBond(ring.bonds[2])->type, Single);
    const RDKit::Bond* hash = structure.molecule.getBondWithIdx(structure.bondIndexById.at(ring.bonds[0]));
    // In the molecule the hash becomes a single bond carrying a begin-dash direction.
    EXPECT_EQ(hash->getBondType(), RDKit::Bond::SINGLE);
    EXPECT_EQ(hash->getBondDir(), RDKit::Bond::BEGINDASH);
    // With no aromatic bond left, nothing is left to remember, so the Kekulé map is empty.
    EXPECT_TRUE(structure.kekuleTypes.empty());
    for (const RDKit::Atom* atom : structure.molecule.atoms()) {
        EXPECT_FALSE(atom->getIsAromatic());
    }
}

TEST(Perception, AromaticBondOutsideAnyRingTakesItsRememberedType)
{
    struct Case {
        const char* name;
        std::optional<BondType> remembered;
        BondType expected;
    };
    const Case cases[] = {
        {"nothing remembered", std::nullopt, Single},
        {"remembered double", Double, Double},
        {"remembered wedge", Wedge, Wedge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Structure structure;
        const AtomId a = structure.addAtom("C", 0, 0);
        const AtomId b = structure.addAtom("C", 70, 0);
        const BondId bond = structure.addBond(a, b, Aromatic);
        // A remembered type, if any, is set before the run; the bond joins two atoms only, so it
        // lies in no ring.
        if (c.remembered) {
            structure.kekuleTypes[bond] = *c.remembered;
        }

        const PerceptionDelta delta = perceiveAromaticity(structure);

        ASSERT_TRUE(delta.valid);
        // The delta records only the one bond, whose previous type was aromatic.
        EXPECT_EQ(delta.previousBondTypes, (std::vector<std::pair<BondId, BondType>>{{bond, Aromatic}}));
        EXPECT_EQ(structure.findBond(bond)->type, c.expected);
        EXPECT_FALSE(structure.molecule.getAtomWithIdx(0)->getIsAromatic());
        EXPECT_FALSE(structure.molecule.getBondWithIdx(0)->getIsAromatic());
    }
}

TEST(Perception, RingWithoutKekuleFormStaysAromaticWithoutRememberedTypes)
{
    // Five aromatic carbons: no hydrogen placement can help, since carbons never take one.
    DrawnRing ring = test_support::drawRing({"C", "C", "C", "C", "C"}, std::vector<BondType>(5, Aromatic));
    // No Kekulé form exists for five carbons, so the expected outcome is that nothing changes at
    // all.
    const PerceivedState drawn = stateOf(ring.structure);

    const PerceptionDelta delta = perceiveAromaticity(ring.structure);

    EXPECT_TRUE(delta.previousBondTypes.empty());
    EXPECT_EQ(stateOf(ring.structure), drawn);
}

TEST(Perception, KekuleRingWithAnAtomPastItsValenceStaysAsDrawn)
{
    // A ring nitrogen pinned to one hydrogen next to its drawn double bond has
    // valence 4: the library finds the ring not aromatic, and the run, which has
    // nothing to change, says so.
    DrawnRing ring =
        test_support::drawRing({"N", "C", "C", "C", "C", "C"}, {Single, Double, Single, Double, Single, Double});
    // The third field pins the nitrogen to one hydrogen; with its drawn double bond this exceeds
    // the nitrogen's valence.
    ring.structure.applyAtomPropertyOverrides(ring.atoms[0], {std::nullopt, std::nullopt, 1, std::nullopt});
    const PerceivedState drawn = stateOf(ring.structure);

    const PerceptionDelta delta = perceiveAromaticity(ring.structure);

    // Valid but empty: the run completed and found nothing to change.
    EXPECT_TRUE(delta.valid);
    EXPECT_TRUE(delta.previousBondTypes.empty());
    EXPECT_EQ(stateOf(ring.structure), drawn);
}

// An atom drawn past its valence is the chemist's to mend, and the canvas marks it;
// no Kekulé type reaches it, so it must not keep a ring elsewhere in the drawing
// from being perceived, with the shortcuts or without.
TEST(Perception, AnAtomPastItsValenceElsewhereLeavesARingPerceived)
{
    struct Case {
        const char* name;
        std::string centre;
        std::vector<std::string> neighbours;
    };
    const Case cases[] = {
        {"neutral nitrogen with four bonds", "N", {"C", "C", "C", "C"}},
        {"neon with a bond", "Ne", {"C"}},
        {"carbon with five bonds", "C", {"F", "F", "F", "F", "F"}},
    };
    const std::vector<BondType> drawn{Single, Double, Single, Double, Single, Double};
    for (const Case& c : cases) {
        for (const bool shortcuts : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (shortcuts ? ", shortcuts" : ", plain"));
            DrawnRing ring = test_support::kekuleBenzene();
            // The same check runs with the shortcuts on and off, so both paths must ignore the
            // overloaded atom.
            ring.structure.memory->shortcuts = shortcuts;
            // The extra atom and its neighbours lie apart from the ring and share no bond with it.
            const AtomId centre = ring.structure.addAtom(c.centre, 400.0, 0.0);
            for (std::size_t i = 0; i < c.neighbours.size(); ++i) {
                const AtomId neighbour = ring.structure.addAtom(c.neighbours[i], 400.0 + 70.0 * i, 70.0);
                ring.structure.addBond(centre, neighbour, Single);
            }

            ASSERT_TRUE(perceiveAromaticity(ring.structure).valid);

            for (const BondId id : ring.bonds) {
                EXPECT_EQ(ring.structure.findBond(id)->type, Aromatic);
            }
            // The ring's drawn pattern is still remembered, which shows that the overloaded atom
            // did not stop the ring from being perceived.
            EXPECT_EQ(ring.structure.kekuleTypes, drawnTypes(ring, drawn));
        }
    }
}

TEST(Perception, DoesNothingInsideABatch)
{
    DrawnRing ring = test_support::kekuleBenzene();
    const PerceivedState drawn = stateOf(ring.structure);
    // A nonzero batch depth makes the run return an invalid delta and leave the structure
    // untouched.
    ring.structure.batchDepth = 1;

    const PerceptionDelta delta = perceiveAromaticity(ring.structure);

    EXPECT_FALSE(delta.valid);
    EXPECT_EQ(stateOf(ring.structure), drawn);
}

TEST(Perception, StructureWithoutBondsDropsItsAutomaticHydrogens)
{
    DrawnRing ring = test_support::pyrroleWithoutHydrogen();
    Structure& structure = ring.structure;
    perceiveAromaticity(structure);
    // The Kekulé map from the first run is kept, to check that the delta records it.
    const KekuleTypeMap kekule = structure.kekuleTypes;
    for (std::size_t i = 1; i < ring.atoms.size(); ++i) {
        structure.removeAtom(ring.atoms[i]);
    }
    // After its ring is removed, the lone nitrogen is flagged aromatic again by hand, so the run
    // has a stale flag to clear.
    structure.molecule.getAtomWithIdx(0)->setIsAromatic(true);

    const PerceptionDelta delta = perceiveAromaticity(structure);

    ASSERT_TRUE(delta.valid);
    EXPECT_TRUE(delta.previousBondTypes.empty());
    EXPECT_EQ(delta.previousKekuleTypes, kekule);
    // The delta holds the earlier Kekulé map and the earlier hydrogen on the nitrogen, so a
    // restore can bring both back.
    EXPECT_EQ(delta.previousAutomaticHydrogens, (HydrogenCountMap{{ring.atoms[0], 1}}));
    EXPECT_TRUE(structure.kekuleTypes.empty());
    EXPECT_TRUE(structure.automaticHydrogens.empty());
    const RDKit::Atom* n = structure.molecule.getAtomWithIdx(0);
    EXPECT_FALSE(n->getIsAromatic());
    // The explicit hydrogen and the no-implicit flag set by the first run are both removed from
    // the atom.
    EXPECT_EQ(n->getNumExplicitHs(), 0u);
    EXPECT_FALSE(n->getNoImplicit());

    // Nothing left to drop: the run is invalid and leaves stale Kekulé types alone.
    structure.kekuleTypes[ring.bonds[0]] = Double;
    // With no bonds and no hydrogen left to clear, the run is invalid and does not touch the stale
    // type.
    EXPECT_FALSE(perceiveAromaticity(structure).valid);
    EXPECT_EQ(structure.kekuleTypes.size(), 1u);
}

TEST(Perception, OverriddenNitrogenIsShownButNotGivenTheHydrogen)
{
    DrawnRing ring = test_support::pyrroleWithoutHydrogen();
    Structure& structure = ring.structure;
    const AtomId nitrogen = ring.atoms[0];
    // The third field overrides the nitrogen's hydrogen count with zero.
    structure.applyAtomPropertyOverrides(nitrogen, {std::nullopt, std::nullopt, 0, std::nullopt});

    ASSERT_TRUE(perceiveAromaticity(structure).valid);

    EXPECT_TRUE(structure.automaticHydrogens.empty());
    // The hydrogen that perception finds is kept in a separate map, so it can be shown, while the
    // atom itself keeps the count it was given.
    EXPECT_EQ(structure.overriddenAutomaticHydrogens, (HydrogenCountMap{{nitrogen, 1}}));
    EXPECT_EQ(structure.molecule.getAtomWithIdx(0)->getNumExplicitHs(), 0u);
    EXPECT_EQ(automaticHydrogenCount(structure, nitrogen), 1);
    // The override (0) differs from the count that was found (1), so the nitrogen is listed as
    // pinned.
    EXPECT_EQ(pinnedHydrogenAtoms(structure), (std::vector<AtomId>{nitrogen}));
}

TEST(Perception, DeltaPutsThePreviousStateBackExactly)
{
    struct Case {
        const char* name;
        std::function<DrawnRing()> draw;
        std::function<void(DrawnRing&)> editAfterFirstRun;
    };
    const Case cases[] = {
        {"benzene drawn Kekulé", test_support::kekuleBenzene, nullptr},
        {"pyrrole drawn Kekulé", test_support::kekulePyrroleWithoutHydrogen, nullptr},
        {"ring broken after its hydrogen was placed", test_support::pyrroleWithoutHydrogen,
         [](DrawnRing& ring) { ring.structure.removeAtom(ring.atoms[2]); }},
        {"hydrogen override set after the run", test_support::pyrroleWithoutHydrogen,
         [](DrawnRing& ring) {
             ring.structure.applyAtomPropertyOverrides(ring.atoms[0],
                                                       {std::nullopt, std::nullopt, 0, std::nullopt});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnRing ring = c.draw();
        // A first run leaves state behind; the edit then gives the second run something to
        // replace.
        if (c.editAfterFirstRun) {
            perceiveAromaticity(ring.structure);
            c.editAfterFirstRun(ring);
        }
        const PerceivedState before = stateOf(ring.structure);

        const PerceptionDelta delta = perceiveAromaticity(ring.structure);
        ASSERT_TRUE(delta.valid);
        // The run must change something, or the restore below would prove nothing.
        EXPECT_NE(stateOf(ring.structure), before);
        // Applying the delta of the same run puts back the snapshot taken before it.
        applyPerceptionDelta(ring.structure, delta);

        EXPECT_EQ(stateOf(ring.structure), before);
    }
}

// Rings whose Kekulé form needs a hydrogen on more than one atom get each of them,
// and the formula counts them. Imidazolone drawn in Kekulé form has a Kekulé form
// without its NH hydrogens too, but not an aromatic one.
TEST(Perception, RingsNeedingSeveralHydrogensGetThemAll)
{
    const std::vector<BondType> aromatic6(6, Aromatic);
    struct Case {
        const char* name;
        std::vector<std::string> symbols;
        std::vector<BondType> types;
        std::vector<std::size_t> carbonyls;
        std::vector<std::size_t> hydrogenAtoms;
        const char* formula;
    };
    const Case cases[] = {
        {"uracil", {"N", "C", "N", "C", "C", "C"}, aromatic6, {1, 3}, {0, 2}, "C4H4N2O2"},
        {"uracil drawn in Kekulé form",
         {"N", "C", "N", "C", "C", "C"},
         {Single, Single, Single, Single, Double, Single},
         {1, 3},
         {0, 2},
         "C4H4N2O2"},
        {"imidazolone drawn in Kekulé form",
         {"N", "C", "N", "C", "C"},
         {Single, Single, Single, Double, Single},
         {1},
         {0, 2},
         "C3H4N2O"},
        {"cyanuric acid", {"N", "C", "N", "C", "N", "C"}, aromatic6, {1, 3, 5}, {0, 2, 4}, "C3H3N3O3"},
        {"pyrrole", {"N", "C", "C", "C", "C"}, std::vector<BondType>(5, Aromatic), {}, {0}, "C4H5N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listed positions each get a carbonyl oxygen outside the ring.
        DrawnRing ring = test_support::ringWithCarbonyls(c.symbols, c.types, c.carbonyls);
        const PerceivedState before = stateOf(ring.structure);

        const PerceptionDelta delta = perceiveAromaticity(ring.structure);

        ASSERT_TRUE(delta.valid);
        HydrogenCountMap expected;
        for (const std::size_t position : c.hydrogenAtoms) {
            // Each hydrogen-bearing atom gets exactly one automatic hydrogen; uracil's two NH plus
            // its two ring CH give the H4 in C4H4N2O2.
            expected[ring.atoms[position]] = 1;
        }
        EXPECT_EQ(ring.structure.automaticHydrogens, expected);
        for (const BondId id : ring.bonds) {
            EXPECT_EQ(ring.structure.findBond(id)->type, Aromatic);
            EXPECT_TRUE(ring.structure.kekuleTypes.contains(id));
        }
        // The count each atom carries is the one the search found, so no atom counts as pinned.
        EXPECT_TRUE(pinnedHydrogenAtoms(ring.structure).empty());
        EXPECT_EQ(summarizeMolecule(ring.structure).formula, c.formula);

        // The delta must also undo a run that placed several hydrogens.
        applyPerceptionDelta(ring.structure, delta);
        EXPECT_EQ(stateOf(ring.structure), before);
    }
}

// A ring carbanion or carbocation drawn with aromatic bonds keeps its ring CH.
TEST(Perception, ChargedRingCarbonGetsItsHydrogen)
{
    struct Case {
        const char* name;
        std::size_t size;
        std::int32_t charge;
        const char* formula;
    };
    const Case cases[] = {
        {"cyclopentadienide", 5, -1, "C5H5-"},
        {"tropylium", 7, 1, "C7H7+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnRing ring =
            test_support::drawRing(std::vector<std::string>(c.size, "C"), std::vector<BondType>(c.size, Aromatic));
        AtomPropertyOverrides charged;
        charged.charge = c.charge;
        // The charge is set through an override on the first ring carbon only.
        ring.structure.applyAtomPropertyOverrides(ring.atoms[0], charged);

        ASSERT_TRUE(perceiveAromaticity(ring.structure).valid);

        // Only the charged carbon is given an automatic hydrogen, which completes the CH count in
        // the formula: five H for cyclopentadienide, seven for tropylium.
        EXPECT_EQ(ring.structure.automaticHydrogens, (HydrogenCountMap{{ring.atoms[0], 1}}));
        EXPECT_EQ(ring.structure.kekuleTypes.size(), c.size);
        EXPECT_EQ(summarizeMolecule(ring.structure).formula, c.formula);
    }
}

// Nitrogens that carry the count a file gave them are shown with the automatic
// count the same search finds, so restating it pins nothing.
TEST(Perception, OverriddenNitrogensOfASystemNeedingSeveralAreAllShown)
{
    DrawnRing ring = test_support::ringWithCarbonyls({"N", "C", "N", "C", "C", "C"},
                                                     std::vector<BondType>(6, Aromatic), {1, 3});
    Structure& structure = ring.structure;
    for (const std::size_t position : {0u, 2u}) {
        // Both ring nitrogens are given one hydrogen, the same count the search finds for them.
        structure.applyAtomPropertyOverrides(ring.atoms[position], {std::nullopt, std::nullopt, 1, std::nullopt});
    }

    ASSERT_TRUE(perceiveAromaticity(structure).valid);

    EXPECT_TRUE(structure.automaticHydrogens.empty());
    // The found counts go to the overridden map for both nitrogens, and none to the automatic map.
    EXPECT_EQ(structure.overriddenAutomaticHydrogens, (HydrogenCountMap{{ring.atoms[0], 1}, {ring.atoms[2], 1}}));
    // Each override equals the count that was found, so no nitrogen is pinned.
    EXPECT_TRUE(pinnedHydrogenAtoms(structure).empty());
}

}  // namespace
}  // namespace core
