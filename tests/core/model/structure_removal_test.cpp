// Removals shift only the indexes after the removed atom or bond; the library's
// order of atoms and bonds, and the id maps that mirror it, must stay exactly what
// adding in order and closing each gap gives, whichever atom or bond goes.

#include "core/model/structure.h"

#include <GraphMol/Conformer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace core {
namespace {

// A fixed seed makes each run draw the same molecule and the same steps, so a failure can be
// reproduced.
constexpr unsigned kSeed = 20261213;

// The order the library must hold, kept without the structure's help.
class ExpectedOrder {
public:
    // Atoms are appended, matching an addition at the end of the library's atom order.
    void addAtom(AtomId id) { atoms_.push_back(id); }
    void addBond(BondId id, AtomId begin, AtomId end)
    {
        bonds_.push_back(id);
        // The ends are kept so that removing an atom can find and drop its bonds without asking
        // the structure.
        ends_[id] = {begin, end};
    }
    void removeBond(BondId id) { std::erase(bonds_, id); }
    void removeAtom(AtomId id)
    {
        // Bonds touching the atom go first, and the rest keep their relative order, as the
        // library's indexes do once gaps close.
        std::erase_if(bonds_, [&](BondId bond) { return ends_[bond].first == id || ends_[bond].second == id; });
        std::erase(atoms_, id);
    }

    const std::vector<AtomId>& atoms() const { return atoms_; }
    const std::vector<BondId>& bonds() const { return bonds_; }

private:
    std::vector<AtomId> atoms_;
    std::vector<BondId> bonds_;
    std::map<BondId, std::pair<AtomId, AtomId>> ends_;
};

// Compares the structure's id orders, both id-to-index maps and the library molecule with the
// expected order. For each index it also checks the atom symbol and position and the bond ends and
// type. ASSERT stops at the first mismatch.
void expectInStep(const Structure& structure, const ExpectedOrder& expected)
{
    ASSERT_EQ(structure.atomIdsByIndex(), expected.atoms());
    ASSERT_EQ(structure.bondIdsByIndex(), expected.bonds());
    ASSERT_EQ(structure.atomIndexById.size(), expected.atoms().size());
    ASSERT_EQ(structure.bondIndexById.size(), expected.bonds().size());
    ASSERT_EQ(structure.molecule.getNumAtoms(), expected.atoms().size());
    ASSERT_EQ(structure.molecule.getNumBonds(), expected.bonds().size());
    // One conformer must exist; it holds the atom positions.
    const RDKit::Conformer& conformer = structure.molecule.getConformer();
    for (std::uint32_t i = 0; i < expected.atoms().size(); ++i) {
        const AtomRecord& record = *structure.findAtom(expected.atoms()[i]);
        ASSERT_EQ(structure.atomIndexById.at(record.id), i);
        ASSERT_EQ(structure.molecule.getAtomWithIdx(i)->getSymbol(), record.symbol);
        ASSERT_EQ(conformer.getAtomPos(i).x, record.x);
        // The library's y is the negative of the record's y.
        ASSERT_EQ(conformer.getAtomPos(i).y, -record.y);
    }
    for (std::uint32_t i = 0; i < expected.bonds().size(); ++i) {
        const BondRecord& record = *structure.findBond(expected.bonds()[i]);
        ASSERT_EQ(structure.bondIndexById.at(record.id), i);
        const RDKit::Bond* library = structure.molecule.getBondWithIdx(i);
        ASSERT_EQ(library->getBeginAtomIdx(), structure.atomIndexById.at(record.begin));
        ASSERT_EQ(library->getEndAtomIdx(), structure.atomIndexById.at(record.end));
        ASSERT_EQ(library->getBondType(), libraryBondType(record.type));
    }
}

// Atoms in a row with random bonds among them, and a hub bonded to many of them.
class RandomDrawing {
public:
    // Builds 60 atoms with every seventh one a nitrogen, x 70 apart and y cycling from 0 to 40. It
    // then adds a hub at index 60, bonded to the atoms at indexes 0, 3, up to 45. Finally it makes
    // 120 random tries at extra bonds, skipping self-bonds and pairs already bonded, so fewer than
    // 120 may be added.
    explicit RandomDrawing(unsigned seed) : random_(seed)
    {
        for (int i = 0; i < 60; ++i) {
            const AtomId id = structure.addAtom(i % 7 == 0 ? "N" : "C", 70.0 * i, 10.0 * (i % 5));
            expected.addAtom(id);
        }
        hub = structure.addAtom("C", 0, 500);
        expected.addAtom(hub);
        for (std::size_t i = 0; i < 16; ++i) {
            bond(hub, structure.atomIdsByIndex()[i * 3]);
        }
        for (int i = 0; i < 120; ++i) {
            const AtomId a = someAtom();
            const AtomId b = someAtom();
            if (a != b && !bonded(a, b)) {
                bond(a, b);
            }
        }
    }

    // Uniform in 0 to below-1; below must be at least 1.
    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    // Needs at least one atom, or roll gets zero.
    AtomId someAtom() { return structure.atomIdsByIndex()[static_cast<std::size_t>(roll(atomCount()))]; }
    // Needs at least one bond, or roll gets zero.
    BondId someBond() { return structure.bondIdsByIndex()[static_cast<std::size_t>(roll(bondCount()))]; }
    int atomCount() const { return static_cast<int>(structure.atoms.size()); }
    int bondCount() const { return static_cast<int>(structure.bonds.size()); }

    // As the bond retype does it: the bond goes to the end of the library's order.
    void retype(BondId id)
    {
        // Copied first, because removing the bond drops its record.
        const BondRecord record = *structure.findBond(id);
        structure.removeBond(id);
        expected.removeBond(id);
        const BondType type = record.type == BondType::Double ? BondType::Single : BondType::Double;
        // The same id comes back, but its index is now the last.
        structure.addBondWithId(id, record.begin, record.end, type);
        expected.addBond(id, record.begin, record.end);
    }

    void bond(AtomId a, AtomId b)
    {
        const BondType type = roll(3) == 0 ? BondType::Double : BondType::Single;
        // The structure's addBond runs before the expected order is touched, so a throw on a
        // self-bond or duplicate leaves both unchanged.
        expected.addBond(structure.addBond(a, b, type), a, b);
    }

    Structure structure;
    ExpectedOrder expected;
    AtomId hub = 0;

private:
    bool bonded(AtomId a, AtomId b) const
    {
        // Asks the library molecule, through the id-to-index map, whether the pair already has a
        // bond.
        return structure.molecule.getBondBetweenAtoms(structure.atomIndexById.at(a),
                                                      structure.atomIndexById.at(b)) != nullptr;
    }

    std::mt19937 random_;
};

TEST(StructureRemoval, AtomsWithManyBondsFirstAndLastEntriesAndRetypedBondsKeepTheLibraryOrder)
{
    RandomDrawing drawing(kSeed);
    Structure& structure = drawing.structure;
    // The hub got 16 bonds in the constructor, and random bonds may add more.
    ASSERT_GE(structure.attachedBondIds(drawing.hub).size(), 16u);
    ASSERT_NO_FATAL_FAILURE(expectInStep(structure, drawing.expected));

    const auto removeAtom = [&](AtomId id) {
        structure.removeAtom(id);
        drawing.expected.removeAtom(id);
    };
    const auto removeBond = [&](BondId id) {
        structure.removeBond(id);
        drawing.expected.removeBond(id);
    };
    struct Step {
        std::string name;
        std::function<void()> run;
    };
    // Each step changes the structure and the expected order together, so expectInStep can compare
    // them afterwards.
    const std::vector<Step> steps = {
        {"retype the oldest bond", [&] { drawing.retype(structure.bondIdsByIndex().front()); }},
        {"retype some bond", [&] { drawing.retype(drawing.someBond()); }},
        {"remove the hub", [&] { removeAtom(drawing.hub); }},
        {"remove the first atom", [&] { removeAtom(structure.atomIdsByIndex().front()); }},
        {"remove the last atom", [&] { removeAtom(structure.atomIdsByIndex().back()); }},
        {"remove some atom", [&] { removeAtom(drawing.someAtom()); }},
        {"remove the first bond", [&] { removeBond(structure.bondIdsByIndex().front()); }},
        {"remove the last bond", [&] { removeBond(structure.bondIdsByIndex().back()); }},
        {"remove some bond", [&] { removeBond(drawing.someBond()); }},
        {"add a bond", [&] { drawing.bond(drawing.someAtom(), drawing.someAtom()); }},
    };
    for (int i = 0; drawing.atomCount() > 0; ++i) {
        // The first three steps are fixed: retype the oldest bond, retype a random bond, then
        // remove the hub with all its bonds. After that, steps are drawn at random until no atoms
        // remain.
        const Step& step = i < 3 ? steps[static_cast<std::size_t>(i)]
                                 : steps[static_cast<std::size_t>(drawing.roll(static_cast<int>(steps.size())))];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.name);
        // Every step whose name holds "bond" reads or adds a bond. With no bonds left, someBond or
        // front() would have nothing to pick, so these steps are skipped.
        if (structure.bonds.empty() && step.name.find("bond") != std::string::npos) {
            continue;
        }
        try {
            // Adding a bond to a single remaining atom always picks it twice and throws.
            step.run();
        } catch (const std::invalid_argument&) {
            // A bond between two atoms already bonded, or from an atom to itself.
        }
        // Checked after every step, thrown or not, so a failed call must leave the order
        // unchanged.
        ASSERT_NO_FATAL_FAILURE(expectInStep(structure, drawing.expected));
    }
}

TEST(StructureRemoval, AttachedBondsAreExactlyTheBondsWhoseRecordsNameTheAtom)
{
    // A different seed from the first test gives a different drawing.
    RandomDrawing drawing(kSeed + 1);
    const Structure& structure = drawing.structure;
    // For each atom, the bonds found by scanning every record must match attachedBondIds, compared
    // as sorted lists.
    for (const AtomId atom : structure.atomIdsByIndex()) {
        std::vector<BondId> byRecords;
        for (const auto& [id, bond] : structure.bonds) {
            if (bond.begin == atom || bond.end == atom) {
                byRecords.push_back(id);
            }
        }
        std::vector<BondId> attached = structure.attachedBondIds(atom);
        std::sort(byRecords.begin(), byRecords.end());
        std::sort(attached.begin(), attached.end());
        EXPECT_EQ(attached, byRecords) << "atom " << atom;
    }
    // For 9999 the call must return an empty list rather than throw.
    EXPECT_TRUE(structure.attachedBondIds(9999).empty());
}

}  // namespace
}  // namespace core
