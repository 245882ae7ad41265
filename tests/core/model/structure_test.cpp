/*
 * Exercises Structure, which keeps atom and bond records keyed by id beside an RDKit molecule
 * whose atom and bond indexes follow the records' order. Ids come from two counters that only move
 * forward. Each failing call must raise its exact text and leave records, index maps, counters and
 * the library molecule as they were. Other tests trace how later indexes shift down on removal,
 * how bond types map to library types and back, how canvas positions reach the conformer with y
 * flipped, and how property overrides reach the library atom.
 */
#include "core/model/structure.h"

#include <functional>

#include <GraphMol/Conformer.h>
#include <gtest/gtest.h>

#include <limits>

#include "tests/test_support/misuse_expectation.h"
#include "tests/test_support/structure_fixtures.h"

namespace core {
namespace {

using test_support::expectMisuse;
// Stands for an absent field in AtomPropertyOverrides braces, whose four fields run charge,
// radical electrons, implicit hydrogen count, isotope.
constexpr auto none = std::nullopt;

// Ids start at 1 and are never handed out twice: removing atom 2 also removes bond 1, yet the next
// atom gets 4 and the next bond gets 2.
TEST(Structure, NewStructureHandsOutIdOneAndNeverReusesIds)
{
    Structure structure;
    const AtomId first = structure.addAtom("C", 0, 0);
    const AtomId second = structure.addAtom("N", 70, 0);
    const AtomId third = structure.addAtom("O", 140, 0);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(structure.addBond(first, second, BondType::Single), 1u);

    structure.removeAtom(second);

    EXPECT_EQ(structure.addAtom("C", 0, 70), 4u);
    EXPECT_EQ(structure.addBond(first, third, BondType::Single), 2u);
}

TEST(Structure, UnknownSymbolRaisesAndConsumesNoId)
{
    Structure structure;
    // The symbol is checked before any id is taken, so the failed call leaves no record and the
    // next atom still gets 1.
    expectMisuse([&] { structure.addAtom("Xx", 0, 0); }, "Structure::addAtom: unknown element symbol 'Xx'");
    EXPECT_TRUE(structure.atoms.empty());
    EXPECT_EQ(structure.addAtom("C", 0, 0), 1u);
}

// Calls that take an explicit id leave both counters at 1, and raiseIdCounters lifts a counter to
// the value given but never lowers it.
TEST(Structure, InsertingWithGivenIdsMovesNoCounter)
{
    Structure structure;
    structure.insertAtomWithId(7, "C", 0, 0);
    structure.reinsertAtom(9, "O", 70, 0);
    structure.insertBondWithId(5, 7, 9, BondType::Double);
    EXPECT_EQ(structure.nextAtomId, 1u);
    EXPECT_EQ(structure.nextBondId, 1u);

    // The atom counter rises to 10 and the bond counter to 6, so addAtom returns 10 and leaves the
    // atom counter at 11.
    structure.raiseIdCounters(10, 6);
    EXPECT_EQ(structure.addAtom("C", 0, 70), 10u);
    // Both values are below the counters, which stay at 11 and 6.
    structure.raiseIdCounters(3, 3);
    EXPECT_EQ(structure.nextAtomId, 11u);
    EXPECT_EQ(structure.nextBondId, 6u);
}

// Here the library refuses the symbol rather than the misuse check, and still no record, index
// entry or library atom is left behind.
TEST(Structure, LibraryRefusalOfSymbolLeavesStructureUnchanged)
{
    Structure structure;
    EXPECT_ANY_THROW(structure.insertAtomWithId(3, "Xx", 0, 0));
    EXPECT_TRUE(structure.atoms.empty());
    EXPECT_TRUE(structure.atomIndexById.empty());
    EXPECT_EQ(structure.molecule.getNumAtoms(), 0u);
}

// Each misuse raises its exact text, and after all thirteen failures the records, counters and
// library molecule match the state before them.
TEST(Structure, MisuseRaisesExactTextsAndChangesNothing)
{
    Structure structure;
    const AtomId a = structure.addAtom("C", 0, 0);
    const AtomId b = structure.addAtom("C", 70, 0);
    const BondId bond = structure.addBond(a, b, BondType::Single);

    struct Case {
        const char* text;
        std::function<void()> action;
    };
    // The order of checks shows: 99 to 99 reports the self-bond before the unknown id, a duplicate
    // is found with the ends reversed and another type, addBondWithId shares addBond's text, and
    // lowercase 'cl' is an unknown symbol.
    const Case cases[] = {
        {"Structure::addBond: cannot bond an atom to itself",
         [&] { structure.addBond(99, 99, BondType::Single); }},
        {"Structure::addBond: unknown atom id", [&] { structure.addBond(a, 99, BondType::Single); }},
        {"Structure::addBond: a bond already exists between these atoms",
         [&] { structure.addBond(b, a, BondType::Double); }},
        {"Structure::addBond: a bond already exists between these atoms",
         [&] { structure.addBondWithId(40, a, b, BondType::Double); }},
        {"Structure::insertAtomWithId: atom id already in use", [&] { structure.insertAtomWithId(a, "O", 0, 0); }},
        {"Structure::insertBondWithId: bond id already in use",
         [&] { structure.insertBondWithId(bond, a, b, BondType::Single); }},
        {"Structure::insertBondWithId: unknown atom id",
         [&] { structure.insertBondWithId(41, a, 99, BondType::Single); }},
        {"Structure::insertAtomWithId: position is not finite",
         [&] { structure.insertAtomWithId(42, "O", std::numeric_limits<double>::infinity(), 0); }},
        {"Structure::insertAtomWithId: position is not finite",
         [&] { structure.insertAtomWithId(42, "O", 0, std::numeric_limits<double>::quiet_NaN()); }},
        {"Structure::moveAtom: unknown atom id", [&] { structure.moveAtom(99, 1, 1); }},
        {"Structure::moveAtom: position is not finite",
         [&] { structure.moveAtom(a, -std::numeric_limits<double>::infinity(), 1); }},
        {"Structure::relabelAtom: unknown atom id", [&] { structure.relabelAtom(99, "N"); }},
        {"Structure::relabelAtom: unknown element symbol 'cl'", [&] { structure.relabelAtom(a, "cl"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectMisuse(c.action, c.text);
    }
    // The failed addBondWithId(40, ...) took no bond id, so after bond 1 the counter is still 2.
    EXPECT_EQ(structure.nextBondId, 2u);
    EXPECT_EQ(structure.bonds.size(), 1u);
    EXPECT_EQ(structure.molecule.getNumBonds(), 1u);
    EXPECT_EQ(structure.findAtom(a)->symbol, "C");
    EXPECT_EQ(structure.findAtom(a)->x, 0.0);
    EXPECT_EQ(structure.atoms.size(), 2u);
}

TEST(Structure, RemovingAnAtomShiftsIndexesAndRemovesItsBonds)
{
    Structure structure;
    const AtomId a = structure.addAtom("C", 0, 0);
    const AtomId b = structure.addAtom("N", 70, 0);
    const AtomId c = structure.addAtom("O", 140, 0);
    const BondId ab = structure.addBond(a, b, BondType::Single);
    const BondId bc = structure.addBond(b, c, BondType::Single);
    const BondId ac = structure.addBond(a, c, BondType::Double);

    // Removing b also removes ab and bc, which touch it, and leaves ac.
    structure.removeAtom(b);

    EXPECT_EQ(structure.atomIdsByIndex(), (std::vector<AtomId>{a, c}));
    // c moves from index 2 to 1, because every index after the removed atom's drops by one.
    EXPECT_EQ(structure.atomIndexById.at(c), 1u);
    EXPECT_EQ(structure.bondIdsByIndex(), (std::vector<BondId>{ac}));
    EXPECT_EQ(structure.findBond(ab), nullptr);
    EXPECT_EQ(structure.findBond(bc), nullptr);
    ASSERT_EQ(structure.molecule.getNumAtoms(), 2u);
    EXPECT_EQ(structure.molecule.getAtomWithIdx(1)->getSymbol(), "O");
    const RDKit::Bond* library = structure.molecule.getBondWithIdx(0);
    EXPECT_EQ(library->getBondType(), RDKit::Bond::DOUBLE);
    // The surviving bond ac now ends at c's new index 1 and keeps its double type.
    EXPECT_EQ(library->getEndAtomIdx(), 1u);

    structure.removeAtom(b);  // already gone: nothing happens
    structure.removeBond(ab);
    // Neither repeated removal raises, and the two atoms stay.
    EXPECT_EQ(structure.atoms.size(), 2u);
}

// Of cyclohexane's six bonds, bonds[1] goes: bonds[0] keeps index 0 while bonds[2] to bonds[5]
// each drop by one, so bonds[2] becomes 1 and bonds[5] becomes 4.
TEST(Structure, RemovingABondShiftsHigherBondIndexes)
{
    test_support::DrawnRing ring = test_support::cyclohexane();
    Structure& structure = ring.structure;
    structure.removeBond(ring.bonds[1]);

    EXPECT_EQ(structure.bondIndexById.at(ring.bonds[0]), 0u);
    EXPECT_EQ(structure.bondIndexById.at(ring.bonds[2]), 1u);
    EXPECT_EQ(structure.bondIndexById.at(ring.bonds[5]), 4u);
    const auto ids = structure.bondIdsByIndex();
    // Every remaining library bond must join the library atoms at the indexes of its record's
    // begin and end.
    for (std::uint32_t i = 0; i < ids.size(); ++i) {
        const RDKit::Bond* library = structure.molecule.getBondWithIdx(i);
        const BondRecord& record = *structure.findBond(ids[i]);
        EXPECT_EQ(library->getBeginAtomIdx(), structure.atomIndexById.at(record.begin));
        EXPECT_EQ(library->getEndAtomIdx(), structure.atomIndexById.at(record.end));
    }
}

// Wedge and hash become single library bonds with a begin direction. Aromatic sets the aromatic
// flag on the bond and its begin atom. An enum value outside the named ones falls back to a plain
// single bond.
TEST(Structure, LibraryBondFollowsDrawnType)
{
    struct Case {
        BondType type;
        RDKit::Bond::BondType libraryType;
        bool aromatic;
        RDKit::Bond::BondDir direction;
    };
    const Case cases[] = {
        {BondType::Single, RDKit::Bond::SINGLE, false, RDKit::Bond::NONE},
        {BondType::Double, RDKit::Bond::DOUBLE, false, RDKit::Bond::NONE},
        {BondType::Triple, RDKit::Bond::TRIPLE, false, RDKit::Bond::NONE},
        {BondType::Aromatic, RDKit::Bond::AROMATIC, true, RDKit::Bond::NONE},
        {BondType::Wedge, RDKit::Bond::SINGLE, false, RDKit::Bond::BEGINWEDGE},
        {BondType::Hash, RDKit::Bond::SINGLE, false, RDKit::Bond::BEGINDASH},
        {static_cast<BondType>(17), RDKit::Bond::SINGLE, false, RDKit::Bond::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Structure structure;
        const AtomId a = structure.addAtom("C", 0, 0);
        const AtomId b = structure.addAtom("C", 70, 0);
        structure.addBond(a, b, c.type);
        const RDKit::Bond* bond = structure.molecule.getBondWithIdx(0);
        EXPECT_EQ(bond->getBondType(), c.libraryType);
        EXPECT_EQ(bond->getIsAromatic(), c.aromatic);
        EXPECT_EQ(bond->getBondDir(), c.direction);
        EXPECT_EQ(bond->getBeginAtom()->getIsAromatic(), c.aromatic);
        // The record keeps the drawn type exactly as given, 17 included, even where the library
        // got a single bond.
        EXPECT_EQ(structure.bondTypesById().at(1), c.type);
    }
}

// Only the four plain orders come back as themselves, and no library type in this table returns
// Wedge or Hash.
TEST(Structure, LibraryBondTypesComeBackAsDrawnTypes)
{
    struct Case {
        RDKit::Bond::BondType libraryType;
        BondType drawn;
    };
    // Types the editor cannot draw still join their atoms, as a single bond.
    const Case cases[] = {
        {RDKit::Bond::SINGLE, BondType::Single},      {RDKit::Bond::DOUBLE, BondType::Double},
        {RDKit::Bond::TRIPLE, BondType::Triple},      {RDKit::Bond::AROMATIC, BondType::Aromatic},
        {RDKit::Bond::DATIVE, BondType::Single},      {RDKit::Bond::ZERO, BondType::Single},
        {RDKit::Bond::QUADRUPLE, BondType::Single},   {RDKit::Bond::ONEANDAHALF, BondType::Single},
        {RDKit::Bond::UNSPECIFIED, BondType::Single},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.libraryType));
        EXPECT_EQ(bondTypeFromLibrary(c.libraryType), c.drawn);
    }
}

// When ab goes, a has no aromatic bond left and loses its flag, while b keeps its flag through bc.
TEST(Structure, RemovingAnAromaticBondClearsEndAtomFlagOnlyWithoutOtherAromaticBond)
{
    Structure structure;
    const AtomId a = structure.addAtom("C", 0, 0);
    const AtomId b = structure.addAtom("C", 70, 0);
    const AtomId c = structure.addAtom("C", 140, 0);
    const BondId ab = structure.addBond(a, b, BondType::Aromatic);
    structure.addBond(b, c, BondType::Aromatic);

    structure.removeBond(ab);

    EXPECT_FALSE(structure.molecule.getAtomWithIdx(0)->getIsAromatic());
    EXPECT_TRUE(structure.molecule.getAtomWithIdx(1)->getIsAromatic());
}

// Records hold canvas coordinates, while the conformer gets x, minus y and z 0, so (10, 20) is
// stored there as (10, -20, 0) and the conformer stays 2D.
TEST(Structure, MoveKeepsCanvasPositionInRecordAndFlipsYInConformer)
{
    Structure structure;
    const AtomId atom = structure.addAtom("C", 1, 2);
    structure.moveAtom(atom, 10, 20);

    EXPECT_EQ(structure.findAtom(atom)->x, 10);
    EXPECT_EQ(structure.findAtom(atom)->y, 20);
    const RDGeom::Point3D position = structure.molecule.getConformer().getAtomPos(0);
    EXPECT_EQ(position.x, 10);
    EXPECT_EQ(position.y, -20);
    EXPECT_EQ(position.z, 0);
    EXPECT_FALSE(structure.molecule.getConformer().is3D());
}

// relabelAtom returns the previous symbol. Keeping the element keeps isotope 13, while switching
// to nitrogen clears the isotope in the overrides and in the library atom alike; charge +1
// survives.
TEST(Structure, RelabelKeepsIsotopeOnlyForTheSameElement)
{
    Structure structure;
    const AtomId atom = structure.addAtom("C", 0, 0);
    structure.applyAtomPropertyOverrides(atom, {1, none, none, 13});

    EXPECT_EQ(structure.relabelAtom(atom, "C"), "C");
    EXPECT_EQ(structure.atomPropertyOverrides(atom).isotope, 13u);

    EXPECT_EQ(structure.relabelAtom(atom, "N"), "C");
    const RDKit::Atom* library = structure.molecule.getAtomWithIdx(0);
    EXPECT_EQ(library->getAtomicNum(), 7);
    EXPECT_EQ(library->getIsotope(), 0u);
    EXPECT_EQ(library->getFormalCharge(), 1);
    EXPECT_EQ(structure.findAtom(atom)->symbol, "N");
    EXPECT_EQ(structure.atomPropertyOverrides(atom), (AtomPropertyOverrides{1, none, none, none}));
}

// A bad field refuses the whole set: the charge 128 case also carries a valid isotope 13, and
// neither reaches the overrides or the library atom.
TEST(Structure, InvalidOverridesRaiseTheirTextAndChangeNothing)
{
    Structure structure;
    const AtomId atom = structure.addAtom("C", 0, 0);
    const std::string prefix = "Structure::applyAtomPropertyOverrides: ";
    struct Case {
        AtomId id;
        AtomPropertyOverrides overrides;
        std::string text;
    };
    // Ranges shown here are charge -128..127, isotope 1..65535, implicit hydrogen count at most
    // 255 and radical electrons 0..255; an unknown id is reported even with empty overrides.
    const Case cases[] = {
        {99, {}, "unknown atom id"},
        {atom, {128, none, none, 13}, "charge out of representable range"},
        {atom, {-129, none, none, none}, "charge out of representable range"},
        {atom, {none, none, none, 0}, "isotope out of representable range (1..65535)"},
        {atom, {none, none, none, 65536}, "isotope out of representable range (1..65535)"},
        {atom, {none, none, 256, none}, "implicitHCount out of representable range"},
        {atom, {none, -1, none, none}, "radicalElectrons out of representable range (0..255)"},
        {atom, {none, 256, none, none}, "radicalElectrons out of representable range (0..255)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectMisuse([&] { structure.applyAtomPropertyOverrides(c.id, c.overrides); }, prefix + c.text);
        EXPECT_EQ(structure.atomPropertyOverrides(atom), AtomPropertyOverrides{});
        EXPECT_EQ(structure.molecule.getAtomWithIdx(0)->getIsotope(), 0u);
        EXPECT_EQ(structure.molecule.getAtomWithIdx(0)->getFormalCharge(), 0);
    }
}

// Values at the edges of their ranges reach the library atom. applyAtomPropertyOverrides returns
// the overrides in force before the call, so the first call returns the empty set.
TEST(Structure, OverridesReachTheLibraryAtom)
{
    Structure structure;
    const AtomId atom = structure.addAtom("C", 0, 0);
    const AtomPropertyOverrides overrides{-128, 2, 1, 65535};

    EXPECT_EQ(structure.applyAtomPropertyOverrides(atom, overrides), AtomPropertyOverrides{});

    const RDKit::Atom* library = structure.molecule.getAtomWithIdx(0);
    EXPECT_EQ(library->getFormalCharge(), -128);
    EXPECT_EQ(library->getNumRadicalElectrons(), 2u);
    EXPECT_EQ(library->getIsotope(), 65535u);
    // An implicit hydrogen count override becomes that many explicit hydrogens, with implicit ones
    // switched off.
    EXPECT_EQ(library->getNumExplicitHs(), 1u);
    EXPECT_TRUE(library->getNoImplicit());
    // Applying empty overrides returns the set just applied and puts back charge, hydrogens and
    // the no-implicit flag.
    EXPECT_EQ(structure.applyAtomPropertyOverrides(atom, {}), overrides);
    EXPECT_EQ(library->getFormalCharge(), 0);
    EXPECT_EQ(library->getNumExplicitHs(), 0u);
    EXPECT_FALSE(library->getNoImplicit());
}

// An override that leaves the hydrogen count open keeps a hydrogen from the perception: the
// nitrogen's automatic 1 is written as an explicit hydrogen with implicit ones off. The carbon,
// which has no map entry, keeps none fixed.
TEST(Structure, OverridesWithoutHydrogenCountKeepAnAutomaticHydrogen)
{
    test_support::DrawnRing ring = test_support::pyrroleWithoutHydrogen();
    Structure& structure = ring.structure;
    const AtomId nitrogen = ring.atoms[0];
    const AtomId carbon = ring.atoms[1];
    // Fills the perception map by hand, giving the ring nitrogen one automatic hydrogen.
    structure.automaticHydrogens[nitrogen] = 1;

    structure.applyAtomPropertyOverrides(nitrogen, {none, none, none, 15});
    structure.applyAtomPropertyOverrides(carbon, {none, none, none, 13});

    const RDKit::Atom* n = structure.molecule.getAtomWithIdx(0);
    EXPECT_EQ(n->getNumExplicitHs(), 1u);
    EXPECT_TRUE(n->getNoImplicit());
    const RDKit::Atom* c = structure.molecule.getAtomWithIdx(1);
    EXPECT_EQ(c->getNumExplicitHs(), 0u);
    EXPECT_FALSE(c->getNoImplicit());
}

// fragmentAtomIds returns the connected atoms sorted by id, the given atom included, whatever
// order the bonds were drawn in. A lone atom returns itself and an unknown id returns nothing.
TEST(Structure, FragmentsAreAscendingAndIncludeTheAtom)
{
    Structure structure;
    const AtomId lone = structure.addAtom("O", 0, 0);
    const AtomId a = structure.addAtom("C", 70, 0);
    const AtomId b = structure.addAtom("C", 140, 0);
    const AtomId c = structure.addAtom("C", 210, 0);
    structure.addBond(c, a, BondType::Single);
    structure.addBond(a, b, BondType::Single);

    EXPECT_EQ(structure.fragmentAtomIds(lone), (std::vector<AtomId>{lone}));
    EXPECT_EQ(structure.fragmentAtomIds(c), (std::vector<AtomId>{a, b, c}));
    EXPECT_TRUE(structure.fragmentAtomIds(99).empty());
}

}  // namespace
}  // namespace core
