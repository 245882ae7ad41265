#include "core/document/document_growth.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/document_limits.h"
#include "core/model/bond_graph_limits.h"
#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Every road that grows a document ends in Document::execute, which refuses a
// command that would take the document past a limit before the command runs, so
// that the editor never holds what it could not open again.
namespace {

using core::AtomId;
using core::BondType;
using core::DocumentLimit;

// Atoms put straight into the structure, without perception: the state a document
// reaches, built fast.
void fillWithCarbons(core::Structure& structure, std::uint64_t atoms)
{
    for (AtomId id = 1; id <= atoms; ++id)
        structure.insertAtomWithId(id, "C", 70.0 * static_cast<double>(id % 300),
                                   70.0 * static_cast<double>(id / 300));
    structure.raiseIdCounters(atoms + 1, 1);
}

// A ladder closed into a ring: each atom bonded to the next and the one after, two
// bonds per atom.
void bondAsAClosedLadder(core::Structure& structure)
{
    const std::uint64_t atoms = structure.atoms.size();
    core::BondId id = 1;
    for (AtomId atom = 1; atom <= atoms; ++atom) {
        for (const std::uint64_t step : {1u, 2u})
            structure.insertBondWithId(id++, atom, (atom - 1 + step) % atoms + 1, BondType::Single);
    }
    structure.raiseIdCounters(atoms + 1, id);
}

core::PlaceAtomCommand* addPlacement(core::CompositeCommand& composite, const char* symbol, double x, double y)
{
    auto placement = std::make_unique<core::PlaceAtomCommand>(composite.structure, symbol, x, y);
    core::PlaceAtomCommand* pending = placement.get();
    composite.add(std::move(placement));
    return pending;
}

// A carbon (atom 1) bonded to twenty others, as many as any atom may have.
void drawFullCarbon(core::Document& document)
{
    auto star = std::make_unique<core::CompositeCommand>(&document.structure);
    core::PlaceAtomCommand* centre = addPlacement(*star, "C", 0.0, 0.0);
    for (std::size_t i = 0; i < core::kMostBondsPerAtom; ++i) {
        core::PlaceAtomCommand* ligand = addPlacement(*star, "H", 70.0, 70.0 * static_cast<double>(i));
        star->add(std::make_unique<core::PlaceBondCommand>(&document.structure, centre, ligand, BondType::Single));
    }
    document.execute(std::move(star));
}

std::unique_ptr<core::Command> placeBondedAtom(core::Structure& structure, AtomId to)
{
    auto grow = std::make_unique<core::CompositeCommand>(&structure);
    core::PlaceAtomCommand* placed = addPlacement(*grow, "C", -70.0, 0.0);
    grow->add(std::make_unique<core::PlaceBondCommand>(&structure, to, placed, BondType::Single));
    return grow;
}

// A new atom bonded to the atoms 1 .. 21 in one step.
std::unique_ptr<core::Command> placeCrowdedAtom(core::Structure& structure)
{
    auto crowded = std::make_unique<core::CompositeCommand>(&structure);
    core::PlaceAtomCommand* placed = addPlacement(*crowded, "C", -70.0, 0.0);
    for (AtomId atom = 1; atom <= core::kMostBondsPerAtom + 1; ++atom)
        crowded->add(std::make_unique<core::PlaceBondCommand>(&structure, atom, placed, BondType::Single));
    return crowded;
}

// 67 atoms round a ring, each bonded to the next five, but for the last bond: one
// more makes 202 rings beyond the atoms.
void drawDenseBandButOneBond(core::Document& document)
{
    fillWithCarbons(document.structure, 67);
    core::BondId id = 1;
    for (AtomId atom = 0; atom < 67; ++atom) {
        for (AtomId step = 1; step <= 5; ++step) {
            if (atom != 66 || step != 5)
                document.structure.insertBondWithId(id++, atom + 1, (atom + step) % 67 + 1, BondType::Single);
        }
    }
    document.structure.raiseIdCounters(68, id);
}

TEST(DocumentGrowth, ACommandThatWouldPassALimitIsRefusedAndChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(core::Document&)> prepare;
        std::function<std::unique_ptr<core::Command>(core::Structure&)> grow;
        DocumentLimit limit;
        std::uint64_t count;
    };
    const Case cases[] = {
        {"one atom past the atom limit",
         [](core::Document& d) { fillWithCarbons(d.structure, core::kMostDocumentAtoms); },
         [](core::Structure& s) { return std::make_unique<core::PlaceAtomCommand>(&s, "N", 0.0, 0.0); },
         DocumentLimit::Atoms, core::kMostDocumentAtoms + 1},
        {"one bond past the bond limit",
         [](core::Document& d) {
             fillWithCarbons(d.structure, core::kMostDocumentBonds / 2);
             bondAsAClosedLadder(d.structure);
         },
         [](core::Structure& s) { return std::make_unique<core::PlaceBondCommand>(&s, 1, 4, BondType::Single); },
         DocumentLimit::Bonds, core::kMostDocumentBonds + 1},
        {"a twenty-first bond at a drawn atom", drawFullCarbon,
         [](core::Structure& s) { return placeBondedAtom(s, 1); }, DocumentLimit::BondsPerAtom,
         core::kMostBondsPerAtom + 1},
        {"more rings than any cage", drawDenseBandButOneBond,
         [](core::Structure& s) { return std::make_unique<core::PlaceBondCommand>(&s, 67, 5, BondType::Single); },
         DocumentLimit::RingsBeyondAtoms, 0},
        {"a new atom with twenty-one bonds",
         [](core::Document& d) { fillWithCarbons(d.structure, core::kMostBondsPerAtom + 1); }, placeCrowdedAtom,
         DocumentLimit::BondsPerAtom, core::kMostBondsPerAtom + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        core::Document document;
        c.prepare(document);
        ASSERT_TRUE(document.openJournal(dir.file("a.journal"), {}));
        const std::size_t atoms = document.structure.atoms.size();
        const std::size_t bonds = document.structure.bonds.size();
        const std::size_t steps = document.undoStack.size();
        const AtomId nextAtom = document.structure.nextAtomId;

        try {
            document.execute(c.grow(document.structure));
            ADD_FAILURE() << "the command ran";
        } catch (const core::DocumentLimitError& refusal) {
            EXPECT_EQ(refusal.excess.limit, c.limit);
            EXPECT_EQ(refusal.excess.count, c.count);
        }
        EXPECT_EQ(document.structure.atoms.size(), atoms);
        EXPECT_EQ(document.structure.bonds.size(), bonds);
        EXPECT_EQ(document.structure.molecule.getNumAtoms(), atoms);
        EXPECT_EQ(document.structure.nextAtomId, nextAtom);
        EXPECT_EQ(document.undoStack.size(), steps);
        EXPECT_EQ(test_support::readFile(dir.file("a.journal")), "");
    }
}

TEST(DocumentGrowth, CommandsUpToTheLimitsRun)
{
    core::Document document;
    fillWithCarbons(document.structure, core::kMostDocumentAtoms - 1);
    document.execute(std::make_unique<core::PlaceAtomCommand>(&document.structure, "N", 0.0, 0.0));
    EXPECT_EQ(document.structure.atoms.size(), core::kMostDocumentAtoms);
    // Moving, retyping and removing add nothing, so a full document still takes them.
    document.execute(std::make_unique<core::RelabelAtomCommand>(&document.structure, 1, "O"));
    document.execute(std::make_unique<core::RemoveAtomCommand>(&document.structure, 2));
    EXPECT_EQ(document.undoStack.size(), 3u);

    core::Document star;
    drawFullCarbon(star);
    EXPECT_EQ(star.structure.molecule.getAtomWithIdx(0)->getDegree(), core::kMostBondsPerAtom);
    const core::BondId bond = star.structure.bonds.begin()->first;
    star.execute(std::make_unique<core::ChangeBondTypeCommand>(&star.structure, bond, BondType::Wedge));
    EXPECT_EQ(star.undoStack.size(), 2u);
}

// A journal is read against the same limits: its replay stops at the record that
// would pass one, and keeps that record and the rest beside the journal.
TEST(DocumentGrowth, JournalReplayStopsAtARecordThatWouldPassALimit)
{
    test_support::TempDir dir;
    std::string journal;
    for (int i = 0; i <= 21; ++i)
        journal += "PLACE_ATOM C " + std::to_string(70 * i) + " 0 " + std::to_string(i + 1) + "\n";
    for (int i = 2; i <= 22; ++i)
        journal += "PLACE_BOND 1 " + std::to_string(i) + " SINGLE\n";
    test_support::writeFile(dir.file("a.journal"), journal);

    core::Document document;
    const core::JournalReplayResult result = document.replayJournal(dir.file("a.journal"));
    EXPECT_EQ(result.recordsReplayed, 22u + core::kMostBondsPerAtom);
    EXPECT_TRUE(result.tailDropped);
    EXPECT_EQ(document.structure.bonds.size(), core::kMostBondsPerAtom);
    EXPECT_EQ(test_support::readFile(core::journalUnreplayedPath(dir.file("a.journal"))),
              "PLACE_BOND 1 22 SINGLE\n");
}

}  // namespace
