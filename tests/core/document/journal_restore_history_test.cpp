// A restored journal must give back the whole history, not only the last state:
// every step undone and redone after a restore must show what the live session
// showed, perceived aromaticity and hydrogens included, whether the restore takes
// the structure's shortcuts or the plain path.

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "tests/test_support/perceived_state.h"
#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using core::BondType;

constexpr unsigned kSeed = 20261213;
constexpr int kSessionSteps = 700;

// Everything a step of the history shows, the library's order of atoms and bonds
// included: exported files list them in that order.
struct DocumentState {
    core::NativeFileContent content;
    std::vector<core::AtomId> atomOrder;
    std::vector<core::BondId> bondOrder;
    test_support::PerceivedState perceived;
    std::uint64_t nextAtomId = 0;
    std::uint64_t nextBondId = 0;
    std::size_t undoSteps = 0;
    std::size_t redoSteps = 0;
    std::uint64_t topSequenceNumber = 0;

    bool operator==(const DocumentState&) const = default;
};

DocumentState stateOf(const core::Document& document)
{
    return {document.nativeContent(),
            document.structure.atomIdsByIndex(),
            document.structure.bondIdsByIndex(),
            test_support::stateOf(document.structure),
            document.structure.nextAtomId,
            document.structure.nextBondId,
            document.undoStack.size(),
            document.redoStack.size(),
            document.topSequenceNumber()};
}

// A user's session on a drawing of rings and side chains: rings drawn Kekulé in
// one step (benzene, pyridine, pyrrole), chains grown from them, atoms relabelled,
// charged, moved and deleted, bonds retyped, steps undone and redone. Edits that
// break a valence happen too, and are undone or deleted later by chance. Removals
// take the first and the last atom of the library's order and atoms bonded to many
// others; retypes take the oldest bond too.
class RingDrawingSession {
public:
    RingDrawingSession(core::Document& document, unsigned seed) : document_(document), random_(seed) {}

    void step()
    {
        core::Structure* s = &document_.structure;
        const int kind = document_.structure.atoms.empty() ? 0 : roll(100);
        try {
            if (kind < 12)
                drawRing();
            else if (kind < 27)
                growFrom(someAtom());
            else if (kind < 30)
                bridgeAtoms();
            else if (kind < 40)
                execute(std::make_unique<core::RelabelAtomCommand>(s, someAtom(), roll(2) == 0 ? "N" : "C"));
            else if (kind < 48)
                execute(std::make_unique<core::SetAtomPropertiesCommand>(
                    s, someAtom(),
                    core::AtomPropertyOverrides{roll(3) - 1, std::nullopt, std::nullopt, std::nullopt}));
            else if (kind < 54)
                retypeBond(someBond());
            else if (kind < 58)
                retypeBond(oldestBond());
            else if (kind < 66)
                execute(std::make_unique<core::MoveAtomCommand>(s, someAtom(), 4.0, -3.0));
            else if (kind < 69)
                removeAtom(someAtom());
            else if (kind < 70)
                removeAtom(document_.structure.atomIdsByIndex().front());
            else if (kind < 71)
                removeAtom(document_.structure.atomIdsByIndex().back());
            else if (kind < 72)
                removeAtom(mostBondedAtom());
            else if (kind < 88)
                document_.undo();
            else
                document_.redo();
        } catch (const std::invalid_argument&) {
            // A refused edit leaves the history as it was.
        }
    }

    // The most bonds an atom had when a removal took it.
    std::size_t mostBondsRemoved() const { return mostBondsRemoved_; }

private:
    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    core::AtomId someAtom()
    {
        const auto& atoms = document_.structure.atoms;
        return std::next(atoms.begin(), roll(static_cast<int>(atoms.size())))->first;
    }

    core::AtomId mostBondedAtom() const
    {
        const core::Structure& s = document_.structure;
        return *std::max_element(s.atomIdAtIndex.begin(), s.atomIdAtIndex.end(), [&](auto a, auto b) {
            return s.attachedBondIds(a).size() < s.attachedBondIds(b).size();
        });
    }

    core::BondId someBond()
    {
        const auto& bonds = document_.structure.bonds;
        return bonds.empty() ? 0 : std::next(bonds.begin(), roll(static_cast<int>(bonds.size())))->first;
    }

    // First in the library's order; 0, which a retype drops, when there is none.
    core::BondId oldestBond() const
    {
        const auto& order = document_.structure.bondIdAtIndex;
        return order.empty() ? 0 : order.front();
    }

    void execute(std::unique_ptr<core::Command> command) { document_.execute(std::move(command)); }

    void removeAtom(core::AtomId id)
    {
        const std::size_t bonds = document_.structure.attachedBondIds(id).size();
        execute(std::make_unique<core::RemoveAtomCommand>(&document_.structure, id));
        mostBondsRemoved_ = std::max(mostBondsRemoved_, bonds);
    }

    void drawRing()
    {
        core::Structure* s = &document_.structure;
        const int which = rings_++;
        const int size = which % 3 == 2 ? 5 : 6;
        const double cx = 300.0 * which;
        auto composite = std::make_unique<core::CompositeCommand>(s);
        std::vector<core::PlaceAtomCommand*> atoms;
        for (int i = 0; i < size; ++i) {
            const double angle = 2.0 * 3.14159265358979 * i / size;
            const char* symbol = i == 0 && which % 3 != 0 ? "N" : "C";
            auto placed = std::make_unique<core::PlaceAtomCommand>(s, symbol, cx + 50.0 * std::cos(angle),
                                                                   50.0 * std::sin(angle));
            atoms.push_back(placed.get());
            composite->add(std::move(placed));
        }
        for (int i = 0; i < size; ++i) {
            // Pyrrole's nitrogen gets two single bonds; the six-rings alternate.
            const bool single = size == 5 ? i == 0 || i == 2 || i == size - 1 : i % 2 == 0;
            composite->add(std::make_unique<core::PlaceBondCommand>(
                s, atoms[static_cast<std::size_t>(i)], atoms[static_cast<std::size_t>((i + 1) % size)],
                single ? BondType::Single : BondType::Double));
        }
        execute(std::move(composite));
    }

    void growFrom(core::AtomId from)
    {
        core::Structure* s = &document_.structure;
        const core::AtomRecord* atom = document_.structure.findAtom(from);
        auto composite = std::make_unique<core::CompositeCommand>(s);
        auto placed = std::make_unique<core::PlaceAtomCommand>(s, "C", atom->x + 40.0, atom->y + 60.0);
        auto bond = std::make_unique<core::PlaceBondCommand>(s, from, placed.get(), BondType::Single);
        composite->add(std::move(placed));
        composite->add(std::move(bond));
        execute(std::move(composite));
    }

    // One new atom bonded to several that are drawn already.
    void bridgeAtoms()
    {
        core::Structure* s = &document_.structure;
        std::set<core::AtomId> partners;
        for (int i = 0; i < kBridgeBonds; ++i)
            partners.insert(someAtom());
        auto composite = std::make_unique<core::CompositeCommand>(s);
        auto placed = std::make_unique<core::PlaceAtomCommand>(s, "C", 150.0 * roll(20), -200.0);
        auto* placement = placed.get();
        composite->add(std::move(placed));
        for (const core::AtomId partner : partners)
            composite->add(std::make_unique<core::PlaceBondCommand>(s, partner, placement, BondType::Single));
        execute(std::move(composite));
    }

    void retypeBond(core::BondId id)
    {
        static constexpr std::array<BondType, 4> kTypes = {BondType::Single, BondType::Double, BondType::Aromatic,
                                                           BondType::Wedge};
        execute(std::make_unique<core::ChangeBondTypeCommand>(&document_.structure, id,
                                                              kTypes[static_cast<std::size_t>(roll(4))]));
    }

    static constexpr int kBridgeBonds = 6;

    core::Document& document_;
    std::mt19937 random_;
    int rings_ = 0;
    std::size_t mostBondsRemoved_ = 0;
};

// Undoes every step of all documents, then redoes every step, comparing them after each.
void expectSameHistories(core::Document& reference, const std::vector<core::Document*>& others)
{
    const auto expectSame = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const DocumentState expected = stateOf(reference);
        for (core::Document* other : others)
            ASSERT_EQ(stateOf(*other), expected);
    };
    expectSame("after restore");
    const std::size_t steps = reference.undoStack.size();
    for (std::size_t i = 0; i < steps; ++i) {
        reference.undo();
        for (core::Document* other : others)
            other->undo();
        expectSame("after undo " + std::to_string(i + 1));
    }
    const std::size_t redoable = reference.redoStack.size();
    for (std::size_t i = 0; i < redoable; ++i) {
        reference.redo();
        for (core::Document* other : others)
            other->redo();
        expectSame("after redo " + std::to_string(i + 1));
    }
}

TEST(JournalRestoreHistory, ALongMixedSessionComesBackWithEveryStepOfItsHistory)
{
    test_support::TempDir dir;
    const auto journal = dir.file("live.journal");
    core::Document live;
    ASSERT_TRUE(live.openJournal(journal, {}));
    RingDrawingSession session(live, kSeed);
    std::size_t mostKekuleTypes = 0;
    std::size_t mostAutomaticHydrogens = 0;
    for (int i = 0; i < kSessionSteps; ++i) {
        session.step();
        mostKekuleTypes = std::max(mostKekuleTypes, live.structure.kekuleTypes.size());
        mostAutomaticHydrogens = std::max(mostAutomaticHydrogens, live.structure.automaticHydrogens.size());
    }
    // Ending on undone steps, the restore must bring back a redo stack too.
    live.undo();
    live.undo();
    live.journal.reset();
    // The history holds aromatic systems and automatic hydrogens for undo to put back.
    ASSERT_GT(mostKekuleTypes, 0u);
    ASSERT_GT(mostAutomaticHydrogens, 0u);
    ASSERT_GT(live.undoStack.size(), 100u);
    ASSERT_GT(live.redoStack.size(), 0u);
    ASSERT_GE(session.mostBondsRemoved(), 5u);

    const auto restoreCopy = [&](core::Document& document, const char* name, bool shortcuts) {
        const auto copy = dir.file(name);
        std::filesystem::copy_file(journal, copy);
        document.structure.memory->shortcuts = shortcuts;
        const auto result = document.replayJournal(copy);
        EXPECT_FALSE(result.tailDropped);
        // Undo and redo below need not be journalled.
        document.journal.reset();
    };
    core::Document fast;
    restoreCopy(fast, "fast.journal", true);
    core::Document plain;
    restoreCopy(plain, "plain.journal", false);

    expectSameHistories(live, {&fast, &plain});
}

// What each undo step keeps of perception, the children of a composite included,
// in a form to compare: equal texts give equal undos.
void describeSnapshot(const core::PerceptionSnapshot& snapshot, std::ostream& out)
{
    out << (snapshot.captured ? " captured" : " empty") << (snapshot.wholeDelta ? " whole" : "");
    for (const auto& [id, type] : snapshot.changes.previousBondTypes)
        out << " bond" << id << '=' << static_cast<int>(type);
    const auto& maps = snapshot.changes.maps;
    for (const auto& [id, type] : maps.kekuleTypes.previousEntries)
        out << " kekule" << id << '=' << static_cast<int>(type);
    for (const auto id : maps.kekuleTypes.addedKeys)
        out << " kekule+" << id;
    for (const auto* hydrogens : {&maps.automaticHydrogens, &maps.overriddenAutomaticHydrogens}) {
        for (const auto& [id, count] : hydrogens->previousEntries)
            out << " h" << id << '=' << count;
        for (const auto id : hydrogens->addedKeys)
            out << " h+" << id;
    }
}

void describeStep(const core::Command& command, std::ostream& out)
{
    if (const auto* bond = dynamic_cast<const core::PlaceBondCommand*>(&command))
        describeSnapshot(bond->snapshot, out << " bond");
    else if (const auto* retype = dynamic_cast<const core::ChangeBondTypeCommand*>(&command))
        describeSnapshot(retype->snapshot, out << " retype");
    else if (const auto* removal = dynamic_cast<const core::RemoveAtomCommand*>(&command))
        describeSnapshot(removal->snapshot, out << " removal");
    else if (const auto* relabel = dynamic_cast<const core::RelabelAtomCommand*>(&command))
        describeSnapshot(relabel->snapshot, out << " relabel");
    else if (const auto* properties = dynamic_cast<const core::SetAtomPropertiesCommand*>(&command))
        describeSnapshot(properties->snapshot, out << " properties");
    else if (const auto* composite = dynamic_cast<const core::CompositeCommand*>(&command)) {
        describeSnapshot(composite->snapshot, out << " composite(");
        for (const auto& child : composite->children)
            describeStep(*child, out);
        out << ')';
    } else
        out << " unperceived";
}

std::string describeHistory(const core::Document& document)
{
    std::ostringstream out;
    for (const auto* stack : {&document.undoStack, &document.redoStack}) {
        for (const auto& command : *stack)
            describeStep(*command, out << '\n');
        out << "\n--";
    }
    const core::WaitingPerception& waiting = document.structure.waitingPerception;
    out << "\nwaiting" << waiting.wholeStructure << waiting.hydrogensPlaced << ' ' << waiting.atoms.size() << ' '
        << waiting.removedBonds.size();
    return out.str();
}

// A chain drawn one atom and one bond at a time, as a long hand-drawn drawing is
// journalled, with what may interrupt it: side atoms, double and wedge bonds, a
// carbon given one bond too many and that bond undone, a charge, a ring closed and
// opened again by deleting one of its atoms, a relabel, moves of one atom and of
// two at once, an empty step, undo and redo, a nitrile at its end; and then a
// benzene ring that perception makes aromatic.
std::string chainJournal(int atoms)
{
    std::ostringstream text;
    int next = 1;
    const auto place = [&](const char* symbol, double x, double y) {
        text << "PLACE_ATOM " << symbol << ' ' << x << ' ' << y << ' ' << next << '\n';
        return next++;
    };
    const auto bond = [&](int a, int b, const char* type) {
        text << "PLACE_BOND " << a << ' ' << b << ' ' << type << '\n';
    };
    std::vector<int> chain = {place("C", 0, 0)};
    for (int i = 1; i < atoms; ++i) {
        const char* type = i % 5 == 0 ? "DOUBLE" : (i % 9 == 0 ? "WEDGE" : "SINGLE");
        // The later part is drawn as the canvas journals a bond dragged out of an
        // atom: the new atom and its bond as one step.
        if (i > atoms / 2)
            text << "COMPOSITE 2\n";
        const int atom = place(i % 7 == 0 ? "N" : "C", 40.0 * i, i % 2 == 0 ? 0 : 25);
        bond(chain.back(), atom, type);
        chain.push_back(atom);
        if (i % 31 == 0)
            text << "COMPOSITE 2\nMOVE_ATOM " << atom << " 1 1\nMOVE_ATOM " << chain[i - 1] << " 1 1\n";
        if (i == 33)
            text << "COMPOSITE 0\n";
        if (i % 13 == 0)
            bond(atom, place("O", 40.0 * i, 60), "SINGLE");
        if (i % 17 == 0)
            text << "MOVE_ATOM " << atom << " 3 -2\n";
        if (i == 41) {
            bond(atom, place("C", 40.0 * i, -60), "SINGLE");
            bond(atom, place("C", 40.0 * i, 60), "SINGLE");
            text << "UNDO\nREDO\n";
            // Perception of this step fails on the carbon's valence.
            bond(atom, place("C", 40.0 * i + 20, 60), "DOUBLE");
            text << "UNDO\n";
        }
        if (i == 80)
            text << "SET_ATOM_PROPERTIES " << atom << " 1 _ _\n";
        if (i == 120) {
            bond(atom, chain[115], "SINGLE");
            text << "RELABEL_ATOM " << chain[118] << " O\n";
        }
        if (i == 160)
            text << "REMOVE_ATOM " << chain[117] << "\n";
    }
    bond(chain.back(), place("N", 40.0 * atoms, 0), "TRIPLE");
    const int first = next;
    for (int k = 0; k < 6; ++k)
        place("C", 40.0 * k, 400);
    for (int k = 0; k < 6; ++k)
        bond(first + k, first + (k + 1) % 6, k % 2 == 0 ? "DOUBLE" : "SINGLE");
    text << "UNDO\nREDO\n";
    return text.str();
}

// Replay puts off the perception run after each bond that cannot change what
// perception finds; it must give what replaying record by record gives: the same
// structure, perceived state and history with every undo step's perception, so
// that undoing and redoing after the restore behave the same.
TEST(JournalRestoreHistory, PuttingOffPerceptionGivesWhatReplayingRecordByRecordGives)
{
    test_support::TempDir dir;
    const std::string text = chainJournal(240);
    for (const char* name : {"put-off.journal", "one-by-one.journal"})
        test_support::writeFile(dir.file(name), text);
    core::Document putOff;
    const auto fast = putOff.replayJournal(dir.file("put-off.journal"));
    core::Document oneByOne;
    const auto plain =
        oneByOne.replayJournal(dir.file("one-by-one.journal"), core::ReplayPerception::AfterEveryRecord);
    putOff.journal.reset();
    oneByOne.journal.reset();

    ASSERT_FALSE(plain.tailDropped);
    ASSERT_EQ(fast.recordsReplayed, plain.recordsReplayed);
    ASSERT_FALSE(oneByOne.structure.kekuleTypes.empty()) << "the benzene at the end is perceived";
    EXPECT_EQ(describeHistory(putOff), describeHistory(oneByOne));
    expectSameHistories(oneByOne, {&putOff});
    EXPECT_EQ(describeHistory(putOff), describeHistory(oneByOne));
}

// The comparison above sees an undo step that kept no perception where the
// record-by-record replay kept an empty change.
TEST(JournalRestoreHistory, AnUndoStepWithoutItsPerceptionIsSeen)
{
    test_support::TempDir dir;
    test_support::writeFile(dir.file("a.journal"), chainJournal(3));
    core::Document replayed;
    replayed.replayJournal(dir.file("a.journal"));
    replayed.journal.reset();
    const std::string before = describeHistory(replayed);
    const auto firstBond =
        std::find_if(replayed.undoStack.begin(), replayed.undoStack.end(), [](const auto& step) {
            return dynamic_cast<const core::PlaceBondCommand*>(step.get()) != nullptr;
        });
    ASSERT_NE(firstBond, replayed.undoStack.end());
    auto& bond = dynamic_cast<core::PlaceBondCommand&>(**firstBond);
    ASSERT_TRUE(bond.snapshot.captured);
    bond.snapshot.captured = false;
    EXPECT_NE(describeHistory(replayed), before);
}

}  // namespace
