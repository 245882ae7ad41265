// Which edits leave the library's ring search as it was: only a retype of one bond
// that holds a tree, or one new atom bonded to the graph, in one connected graph
// without zero-order bonds. Everything else must be searched again.

#include <gtest/gtest.h>

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/perception/shortcuts/pendant_edit.h"
#include "core/perception/shortcuts/ring_search.h"

namespace core {
namespace {

// Takes the bond between the two atoms out and adds it again last, as a retype
// does; `swapEnds` adds it the other way round.
void retype(RDKit::RWMol& molecule, unsigned a, unsigned b, bool swapEnds = false)
{
    // The bond is looked up by its atoms because its index changes once it is removed and added
    // again; if there is no such bond, ASSERT_NE ends only this helper, with a fatal failure.
    const RDKit::Bond* bond = molecule.getBondBetweenAtoms(a, b);
    ASSERT_NE(bond, nullptr);
    // The ends are read before removal so the bond comes back in its stored direction unless
    // swapEnds reverses it; it always comes back single, whatever type it had.
    const unsigned begin = bond->getBeginAtomIdx();
    const unsigned end = bond->getEndAtomIdx();
    molecule.removeBond(begin, end);
    if (swapEnds) {
        molecule.addBond(end, begin, RDKit::Bond::SINGLE);
    } else {
        molecule.addBond(begin, end, RDKit::Bond::SINGLE);
    }
}

// The index of the retyped bond, "added atom", or "none".
std::string editBetween(const RDKit::ROMol& before, const RDKit::ROMol& after)
{
    // Only the ring-search inputs of the two molecules are compared, so the answer depends on
    // nothing else the molecules hold.
    const std::vector<std::uint32_t> old = ringSearchInput(before);
    const std::vector<std::uint32_t> now = ringSearchInput(after);
    const std::optional<PendantEdit> edit = pendantEdit(old, now);
    if (!edit) {
        return "none";
    }
    // For a retype this is the bond index pendantEdit reports; the first test expects the bond's
    // index before the edit.
    return edit->kind == PendantEdit::Kind::AddedAtom ? "added atom" : std::to_string(edit->retypedBond);
}

RDKit::RWMol fromSmiles(const char* smiles)
{
    // SmilesToMol gives null for unreadable input; the parse is freed when this returns and the
    // caller gets a copy.
    const std::unique_ptr<RDKit::RWMol> parsed(RDKit::SmilesToMol(smiles));
    if (parsed == nullptr) {
        throw std::invalid_argument(std::string("unreadable test SMILES ") + smiles);
    }
    return *parsed;
}

// A new carbon bonded to the atom, both last, as placing a bond to a new atom does.
void addAtomOn(RDKit::RWMol& molecule, unsigned atom)
{
    // The molecule takes ownership of the new atom, which gets the last index, so the bond placed
    // next is also last.
    const unsigned added = molecule.addAtom(new RDKit::Atom(6), false, true);
    molecule.addBond(atom, added, RDKit::Bond::SINGLE);
}

TEST(PendantEdit, OnlyATreeRetypedAloneInOneFragmentIsRecognised)
{
    struct Case {
        const char* what;
        const char* smiles;
        unsigned begin, end;  // the retyped bond's atoms
        bool recognised;
        // These do nothing by default, so a case that needs no extra step can leave them out.
        std::function<void(RDKit::RWMol&)> alsoBefore = [](RDKit::RWMol&) {};
        std::function<void(RDKit::RWMol&)> alsoAfter = [](RDKit::RWMol&) {};
    };
    const std::vector<Case> cases{
        {"a methyl on a ring", "CC1CCCCC1", 0, 1, true},
        {"a bond holding a branched chain", "C1CCCCC1C(C)CC", 5, 6, true},
        {"a branched chain holding a ring", "CCC(C)C1CCCCC1", 2, 4, true},
        {"a bond of a molecule without rings", "CCCC", 1, 2, true},
        {"a ring bond", "CC1CCCCC1", 1, 2, false},
        {"a bond between two rings", "C1CCCCC1C1CCCCC1", 5, 6, false},
        {"a chain bond with rings on both sides", "C1CCCCC1CCC1CCCCC1", 6, 7, false},
        {"a methyl in a drawing of two fragments", "CC1CCCCC1.C1CC1", 0, 1, false},
        {"a methyl beside a zero-order bond", "CC1CCCCC1", 0, 1, false,
         [](RDKit::RWMol& m) { m.getBondBetweenAtoms(2, 3)->setBondType(RDKit::Bond::ZERO); },
         [](RDKit::RWMol& m) { m.getBondBetweenAtoms(2, 3)->setBondType(RDKit::Bond::ZERO); }},
        {"a methyl added back with its ends swapped", "CC1CCCCC1", 0, 1, false, [](RDKit::RWMol&) {},
         [](RDKit::RWMol& m) { retype(m, 0, 1, true); }},
        {"a second methyl moved as well", "CC1CCCCC1C", 0, 1, false, [](RDKit::RWMol&) {},
         [](RDKit::RWMol& m) { retype(m, 6, 7); }},
        {"the last bond, which stays where it was", "CC1CCCCC1", 0, 1, false,
         [](RDKit::RWMol& m) { retype(m, 0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDKit::RWMol before = fromSmiles(c.smiles);
        // The extra step runs before the copy, so its change is in both states and only the retype
        // and alsoAfter differ between them.
        c.alsoBefore(before);
        RDKit::RWMol after(before);
        // In "the last bond" case, alsoBefore has already moved bond 0-1 to the end, so this
        // retype puts it back where it was and there is no edit to report.
        retype(after, c.begin, c.end);
        c.alsoAfter(after);
        const std::string expected =
            c.recognised ? std::to_string(before.getBondBetweenAtoms(c.begin, c.end)->getIdx()) : "none";
        EXPECT_EQ(editBetween(before, after), expected);
    }
}

TEST(PendantEdit, OnlyOneNewAtomBondedToOneFragmentIsRecognised)
{
    struct Case {
        const char* what;
        const char* smiles;
        std::function<void(RDKit::RWMol&)> edit;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"on a ring atom", "C1CCCCC1", [](RDKit::RWMol& m) { addAtomOn(m, 2); }, "added atom"},
        {"at the end of a chain", "C1CCCCC1CC", [](RDKit::RWMol& m) { addAtomOn(m, 7); }, "added atom"},
        {"the new atom bonded to the graph the other way round", "C1CCCCC1",
         [](RDKit::RWMol& m) {
             const unsigned added = m.addAtom(new RDKit::Atom(6), false, true);
             // The bond runs from the new atom to the graph, so its direction is the reverse of
             // addAtomOn's and it must still count as an added atom.
             m.addBond(added, 0u, RDKit::Bond::SINGLE);
         },
         "added atom"},
        {"an atom placed alone before, then bonded", "C1CCCCC1.C",
         [](RDKit::RWMol& m) { m.addBond(0u, 6u, RDKit::Bond::SINGLE); }, "none"},
        {"in a drawing of two fragments", "C1CCCCC1.CC", [](RDKit::RWMol& m) { addAtomOn(m, 2); }, "none"},
        {"a new atom bonded twice, closing a ring", "C1CCCCC1",
         [](RDKit::RWMol& m) {
             addAtomOn(m, 2);
             // The second bond to atom 6 closes a ring through the new atom, so the earlier search
             // no longer holds.
             m.addBond(3u, 6u, RDKit::Bond::SINGLE);
         },
         "none"},
        {"a new atom left alone", "C1CCCCC1", [](RDKit::RWMol& m) { m.addAtom(new RDKit::Atom(6), false, true); },
         "none"},
        {"two new atoms", "C1CCCCC1",
         [](RDKit::RWMol& m) {
             addAtomOn(m, 2);
             addAtomOn(m, 6);
         },
         "none"},
        {"a new zero-order bond", "C1CCCCC1",
         [](RDKit::RWMol& m) {
             const unsigned added = m.addAtom(new RDKit::Atom(6), false, true);
             m.addBond(0u, added, RDKit::Bond::ZERO);
         },
         "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The edit is made only on the copy, so before stays as parsed.
        const RDKit::RWMol before = fromSmiles(c.smiles);
        RDKit::RWMol after(before);
        c.edit(after);
        EXPECT_EQ(editBetween(before, after), c.expected);
    }
}

TEST(PendantEdit, BondRingsFollowARetypeAndStayForANewAtom)
{
    // Bond 1 of five is retyped: 0 stays, 2 to 4 step back, 1 comes last.
    const std::vector<std::vector<int>> before{{0, 2, 4}, {3, 2}, {1}};
    // Retyping bond 1 of 5 shifts bonds 2, 3 and 4 down to 1, 2 and 3 and makes the retyped bond
    // 4: {0,2,4} becomes {0,1,3}, {3,2} becomes {2,1}, {1} becomes {4}, and each ring keeps its
    // order.
    const std::vector<std::vector<int>> retyped{{0, 1, 3}, {2, 1}, {4}};
    EXPECT_EQ((PendantEdit{PendantEdit::Kind::RetypedBond, 1}.bondRingsAfter(before, 5)), retyped);
    // The new atom's bond is the last, bond 5 of 6, and lies in no ring, so the bond rings stay as
    // they were.
    EXPECT_EQ(PendantEdit{PendantEdit::Kind::AddedAtom}.bondRingsAfter(before, 6), before);
}

}  // namespace
}  // namespace core
