/*
 * Tests the valence rules on small drawn stars and rings. One group asks whether a new bond of a
 * given type fits an atom (canAddBond), what a bond weighs (bondOrderWeight) and the largest
 * valence of an element. Another asks whether an atom is over-valent, by hasValenceProblem and
 * atomsWithValenceProblems and by the library check in checkAtomValence and checkAtomValences.
 * Charges and implicit hydrogen counts are set through applyAtomPropertyOverrides before each
 * check. Each interface is also given an atom id the structure does not have.
 */
#include "core/perception/valence.h"

#include "core/model/structure.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

namespace {

using core::BondType;
using test_support::drawStar;

std::vector<BondType> singles(std::size_t count)
{
    return std::vector<BondType>(count, BondType::Single);
}

void setCharge(core::Structure& structure, core::AtomId atom, int charge)
{
    // A fresh overrides record with only its charge set, then applied to the one atom.
    core::AtomPropertyOverrides overrides;
    overrides.charge = charge;
    structure.applyAtomPropertyOverrides(atom, overrides);
}

TEST(Valence, NewBondMustFitTheDefaultValenceUnlessCharged)
{
    auto carbon = drawStar("C", {"C", "C", "C"}, singles(3));
    // Carbon with three single bonds has one unit left, so a single or a wedge fits and a double
    // does not. After charge +1, even a double or a triple fits.
    EXPECT_TRUE(core::canAddBond(carbon.structure, carbon.centre, BondType::Single));
    EXPECT_TRUE(core::canAddBond(carbon.structure, carbon.centre, BondType::Wedge));
    EXPECT_FALSE(core::canAddBond(carbon.structure, carbon.centre, BondType::Double));
    setCharge(carbon.structure, carbon.centre, 1);
    EXPECT_TRUE(core::canAddBond(carbon.structure, carbon.centre, BondType::Double));
    EXPECT_TRUE(core::canAddBond(carbon.structure, carbon.centre, BondType::Triple));

    // Sulfur's default valence is 2, although 6 is allowed and not a problem.
    auto sulfur = drawStar("S", {"C", "C"}, singles(2));
    // canAddBond goes by the default valence while hasValenceProblem allows the larger ones, so
    // the two checks differ over a third bond to sulfur.
    EXPECT_FALSE(core::canAddBond(sulfur.structure, sulfur.centre, BondType::Single));
    auto trivalentSulfur = drawStar("S", {"C", "C", "C"}, singles(3));
    EXPECT_FALSE(core::hasValenceProblem(trivalentSulfur.structure, trivalentSulfur.centre));

    // An id not in the structure gives false.
    EXPECT_FALSE(core::canAddBond(carbon.structure, 999, BondType::Single));
}

TEST(Valence, AromaticBondsWeighTheirRememberedKekuleType)
{
    auto ring = test_support::aromaticBenzene();
    core::Structure& structure = ring.structure;
    const core::BondId bond = ring.bonds[0];
    // A copy of the record, passed with the id so that the weight can depend on the kekuleTypes
    // entry kept for that id.
    const core::BondRecord record = structure.bonds.at(bond);
    // With no remembered type, an aromatic bond weighs 1; a remembered Double weighs 2, and a
    // remembered Hash weighs 1, like a single bond.
    EXPECT_EQ(core::bondOrderWeight(structure, bond, record), 1);
    structure.kekuleTypes[bond] = BondType::Double;
    EXPECT_EQ(core::bondOrderWeight(structure, bond, record), 2);
    structure.kekuleTypes[bond] = BondType::Hash;
    EXPECT_EQ(core::bondOrderWeight(structure, bond, record), 1);

    // Ring atom 1 has a remembered double bond and a plain aromatic one: 3, room for one more.
    structure.kekuleTypes[bond] = BondType::Double;
    EXPECT_TRUE(core::canAddBond(structure, ring.atoms[1], BondType::Single));
    EXPECT_FALSE(core::canAddBond(structure, ring.atoms[1], BondType::Double));
}

TEST(Valence, LargestValenceOfTheElement)
{
    struct Case {
        const char* symbol;
        std::optional<std::int32_t> largest;
    };
    // Carbon, nitrogen, sulfur and hydrogen have a largest valence; a noble gas, a metal, an
    // unknown symbol and the empty symbol all give nullopt.
    const Case cases[] = {{"C", 4},
                          {"N", 3},
                          {"S", 6},
                          {"H", 1},
                          {"Ne", std::nullopt},
                          {"Fe", std::nullopt},
                          {"Xx", std::nullopt},
                          {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(core::largestValence(c.symbol), c.largest);
    }
}

TEST(Valence, OverValentAtomsAreFlagged)
{
    struct Case {
        const char* name;
        test_support::DrawnStar star;
        std::optional<int> charge;
        bool problem;
    };
    std::vector<Case> cases;
    cases.push_back({"carbon with five bonds", drawStar("C", {"C", "C", "C", "C", "C"}, singles(5)), {}, true});
    cases.push_back({"carbon with four bonds", drawStar("C", {"C", "C", "C", "C"}, singles(4)), {}, false});
    cases.push_back(
        {"neutral nitrogen with four bonds", drawStar("N", {"C", "C", "C", "C"}, singles(4)), {}, true});
    cases.push_back(
        {"ammonium nitrogen with four bonds", drawStar("N", {"C", "C", "C", "C"}, singles(4)), 1, false});
    // Charge shifts the limit both ways: +1 lets nitrogen take four bonds, while -1 makes three
    // bonds too many.
    cases.push_back({"anionic nitrogen with three bonds", drawStar("N", {"C", "C", "C"}, singles(3)), -1, true});
    // A triple plus a double bond is 3 + 2 = 5 units, one more than carbon's 4.
    cases.push_back({"carbon with a triple and a double bond",
                     drawStar("C", {"C", "C"}, {BondType::Triple, BondType::Double}),
                     {},
                     true});
    // 3 x 1.5 counts above 4; the library still accepts the atom.
    cases.push_back({"carbon with three aromatic bonds",
                     drawStar("C", {"C", "C", "C"}, std::vector<BondType>(3, BondType::Aromatic)),
                     {},
                     false});
    // Iron has no largest valence in the cases above, so seven bonds are not flagged.
    cases.push_back(
        {"iron with seven bonds", drawStar("Fe", {"C", "C", "C", "C", "C", "C", "C"}, singles(7)), {}, false});
    // A carbon with no bonds at all is not flagged.
    cases.push_back({"lone carbon", drawStar("C", {}, {}), {}, false});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.charge) {
            // The charge goes on after the star is built, so every star is drawn neutral first.
            setCharge(c.star.structure, c.star.centre, *c.charge);
        }
        EXPECT_EQ(core::hasValenceProblem(c.star.structure, c.star.centre), c.problem);
    }
}

TEST(Valence, OverridesCountTowardsTheValence)
{
    auto carbon = drawStar("C", {"C", "C"}, singles(2));
    core::AtomPropertyOverrides overrides;
    overrides.implicitHCount = 2u;
    carbon.structure.applyAtomPropertyOverrides(carbon.centre, overrides);
    // Two bonds plus two implicit hydrogens make four, which fits carbon.
    EXPECT_FALSE(core::hasValenceProblem(carbon.structure, carbon.centre));
    overrides.implicitHCount = 3u;
    carbon.structure.applyAtomPropertyOverrides(carbon.centre, overrides);
    // With three hydrogens the total is five, which is flagged.
    EXPECT_TRUE(core::hasValenceProblem(carbon.structure, carbon.centre));
}

TEST(Valence, LibraryTestOfOneAtom)
{
    const auto crowded = drawStar("C", {"C", "C", "C", "C", "C"}, singles(5));
    // The five-bonded centre gives true and a ligand gives false, so true marks a failed check.
    EXPECT_EQ(core::checkAtomValence(crowded.structure, crowded.centre), true);
    EXPECT_EQ(core::checkAtomValence(crowded.structure, crowded.ligands[0]), false);
    // An unknown id gives nullopt, and hasValenceProblem treats that id as having no problem.
    EXPECT_EQ(core::checkAtomValence(crowded.structure, 999), std::nullopt);
    EXPECT_FALSE(core::hasValenceProblem(crowded.structure, 999));
}

TEST(Valence, LibraryTestOfSeveralAtomsShareOneCopy)
{
    const auto crowded = drawStar("C", {"C", "C", "C", "C", "C"}, singles(5));
    // Several atoms are checked in one call. The unknown id 999 has no entry in the map, rather
    // than an entry with some value.
    const auto checked = core::checkAtomValences(crowded.structure, {crowded.centre, crowded.ligands[0], 999});
    EXPECT_EQ(checked,
              (std::unordered_map<core::AtomId, bool>{{crowded.centre, true}, {crowded.ligands[0], false}}));
}

TEST(Valence, AllProblemsAtOnceMatchTheOneByOneAnswer)
{
    auto star = drawStar("C", {"C", "C", "C", "C", "C"}, singles(5));
    core::Structure& structure = star.structure;
    // A second, separate centre: a nitrogen with three carbons and charge -1, over-valent like the
    // anionic case above. Only it and the crowded carbon should be flagged.
    const core::AtomId nitrogen = structure.addAtom("N", 100.0, 0.0);
    for (int i = 0; i < 3; ++i) {
        structure.addBond(nitrogen, structure.addAtom("C", 100.0 + 10.0 * i, 10.0), BondType::Single);
    }
    setCharge(structure, nitrogen, -1);

    const auto problems = core::atomsWithValenceProblems(structure);

    EXPECT_EQ(problems, (std::unordered_set<core::AtomId>{star.centre, nitrogen}));
    // Every atom, the ligands included, is compared with the one-atom answer, so the set neither
    // leaves out nor adds any atom.
    for (const auto& [id, atom] : structure.atoms) {
        SCOPED_TRACE(id);
        EXPECT_EQ(problems.contains(id), core::hasValenceProblem(structure, id));
    }
}

}  // namespace
