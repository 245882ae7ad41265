// The structure's shortcuts (remembered ring searches, perception results remembered
// per ring system, Kekulé trials of all ring systems at once, drawn bond types
// without renumbering, hydrogen counts in one pass) must give exactly what the
// plain algorithm gives. Random edit sequences run
// through two documents, one with the shortcuts and one without, and everything a
// user or a file can see is compared after every step, undo and redo included.
// Undo steps keep only the perception entries their edit changed, where the plain
// way keeps the earlier maps whole: long histories of every kind of edit are
// undone to the start, redone to the end and replayed from the journal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <array>
#include <algorithm>
#include <stdexcept>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/journal_format.h"
#include "core/document/journal_replay.h"
#include "core/perception/aromatic_systems.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/display_bonds.h"
#include "core/perception/perception_changes.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/structure_perception.h"
#include "core/perception/structure_summary.h"
#include "core/perception/valence.h"
#include "tests/test_support/honeycomb_sheets.h"
#include "tests/test_support/perceived_state.h"
#include "tests/test_support/structure_fixtures.h"
#include "tests/test_support/test_files.h"

namespace core {
namespace {

using enum BondType;

std::string journalText(const Command& command)
{
    std::ostringstream out;
    writeJournalRecord(out, command.journalRecord());
    return out.str();
}

std::string summaryText(const StructureSummary& summary)
{
    std::ostringstream out;
    out.precision(17);
    out << summary.valid << ' ' << summary.formula << ' ' << summary.exactMass << ' '
        << summary.averageMolecularWeight;
    return out.str();
}

std::vector<AtomId> sortedAtomIds(const Structure& structure)
{
    std::vector<AtomId> ids;
    for (const auto& [id, record] : structure.atoms) {
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

template <typename Map>
std::map<typename Map::key_type, typename Map::mapped_type> ordered(const Map& map)
{
    return {map.begin(), map.end()};
}

// Every visible output of one structure state, in comparable form.
struct VisibleState {
    test_support::PerceivedState perceived;
    std::map<BondId, BondType> displayTypes;
    std::set<AtomId> valenceProblems;
    std::string summary;
    std::string selectionSummary;
    std::map<AtomId, std::int32_t> hydrogenCounts;
    std::vector<std::string> undoHistory;
    std::vector<std::string> redoHistory;

    bool operator==(const VisibleState&) const = default;
};

VisibleState visibleState(const Document& document)
{
    const Structure& structure = document.structure;
    VisibleState state;
    state.perceived = test_support::stateOf(structure);
    state.displayTypes = ordered(displayBondTypes(structure, structure.kekuleTypes));
    const auto problems = atomsWithValenceProblems(structure);
    state.valenceProblems = {problems.begin(), problems.end()};
    state.summary = summaryText(summarizeMolecule(structure));
    const std::vector<AtomId> ids = sortedAtomIds(structure);
    const std::vector<AtomId> everyThird = [&] {
        std::vector<AtomId> some;
        for (std::size_t i = 0; i < ids.size(); i += 3) {
            some.push_back(ids[i]);
        }
        return some;
    }();
    state.selectionSummary = summaryText(summarizeSelection(structure, everyThird));
    state.hydrogenCounts = ordered(automaticHydrogenCounts(structure, ids));
    for (const auto& command : document.undoStack) {
        state.undoHistory.push_back(journalText(*command));
    }
    for (const auto& command : document.redoStack) {
        state.redoHistory.push_back(journalText(*command));
    }
    return state;
}

// What differs between the two documents, empty when nothing does. The hydrogen
// counts and valence flags worked out for all atoms at once are also held against
// those of one atom at a time.
std::string differences(const Document& fast, const Document& plain)
{
    std::ostringstream out;
    const VisibleState a = visibleState(fast);
    const VisibleState b = visibleState(plain);
    if (a.perceived != b.perceived) {
        out << "perceived state, with shortcuts:";
        test_support::PrintTo(a.perceived, &out);
        out << "\nwithout:";
        test_support::PrintTo(b.perceived, &out);
        out << "\n";
    }
    if (a.displayTypes != b.displayTypes) {
        out << "drawn bond types\n";
    }
    if (a.valenceProblems != b.valenceProblems) {
        out << "valence flags\n";
    }
    if (a.summary != b.summary) {
        out << "summary: " << a.summary << " vs " << b.summary << "\n";
    }
    if (a.selectionSummary != b.selectionSummary) {
        out << "selection summary: " << a.selectionSummary << " vs " << b.selectionSummary << "\n";
    }
    if (a.hydrogenCounts != b.hydrogenCounts) {
        out << "hydrogen counts\n";
    }
    for (const auto& [id, count] : a.hydrogenCounts) {
        if (automaticHydrogenCount(fast.structure, id) != count) {
            out << "hydrogen count of atom " << id << " differs from its count alone\n";
        }
    }
    for (const AtomId id : sortedAtomIds(fast.structure)) {
        if (hasValenceProblem(fast.structure, id) != a.valenceProblems.contains(id)) {
            out << "valence flag of atom " << id << " differs from its check alone\n";
        }
    }
    if (a.undoHistory != b.undoHistory || a.redoHistory != b.redoHistory) {
        out << "undo history\n";
    }
    return out.str();
}

// Bonds each placed atom to the next and the last to the first, with types[i] from atom i.
void bondAround(Structure* structure, CompositeCommand& composite, const std::vector<PlaceAtomCommand*>& atoms,
                const std::vector<BondType>& types)
{
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        composite.add(
            std::make_unique<PlaceBondCommand>(structure, atoms[i], atoms[(i + 1) % atoms.size()], types[i]));
    }
}

// One random edit, made the same way in both documents.
class RandomEditor {
public:
    RandomEditor(std::uint32_t seed, Document& fast, Document& plain, bool metals = false)
        : random(seed), documents{&fast, &plain}, metals(metals)
    {}

    void drawRing(double x, double y)
    {
        const int size = pick(2) == 0 ? 5 : 6;
        const int style = pick(3);  // aromatic, alternating, or random bond types
        std::vector<std::string> symbols;
        std::vector<BondType> types;
        for (int i = 0; i < size; ++i) {
            symbols.push_back(pick(4) == 0 ? element() : "C");
            types.push_back(style == 0 ? Aromatic : style == 1 ? (i % 2 == 0 ? Single : Double) : bondType());
        }
        forEach([&](Document& document) {
            Structure* s = &document.structure;
            auto composite = std::make_unique<CompositeCommand>(s);
            std::vector<PlaceAtomCommand*> atoms;
            for (int i = 0; i < size; ++i) {
                const double angle = 2.0 * std::numbers::pi * i / size;
                auto atom =
                    std::make_unique<PlaceAtomCommand>(s, symbols[static_cast<std::size_t>(i)],
                                                       x + 60.0 * std::cos(angle), y + 60.0 * std::sin(angle));
                atoms.push_back(atom.get());
                composite->add(std::move(atom));
            }
            bondAround(s, *composite, atoms, types);
            document.execute(std::move(composite));
        });
    }

    // A ring drawn with aromatic bonds whose atoms are nitrogens and carbons, some
    // carbons carrying a double-bonded oxygen: uracil, cyanuric acid and their kin,
    // whose Kekulé form needs a hydrogen on two or three of the nitrogens.
    void drawCarbonylRing(double x, double y)
    {
        const int size = pick(2) == 0 ? 5 : 6;
        std::vector<int> kinds;  // 0 carbon, 1 nitrogen, 2 carbon with an oxygen
        for (int i = 0; i < size; ++i) {
            kinds.push_back(static_cast<int>(pick(3)));
        }
        forEach([&](Document& document) {
            Structure* s = &document.structure;
            auto composite = std::make_unique<CompositeCommand>(s);
            std::vector<PlaceAtomCommand*> atoms;
            for (int i = 0; i < size; ++i) {
                const double angle = 2.0 * std::numbers::pi * i / size;
                const double atX = x + 60.0 * std::cos(angle);
                const double atY = y + 60.0 * std::sin(angle);
                const int kind = kinds[static_cast<std::size_t>(i)];
                auto atom = std::make_unique<PlaceAtomCommand>(s, kind == 1 ? "N" : "C", atX, atY);
                atoms.push_back(atom.get());
                composite->add(std::move(atom));
                if (kind == 2) {
                    auto oxygen = std::make_unique<PlaceAtomCommand>(s, "O", atX + 20.0 * std::cos(angle),
                                                                     atY + 20.0 * std::sin(angle));
                    PlaceAtomCommand* placed = oxygen.get();
                    composite->add(std::move(oxygen));
                    composite->add(std::make_unique<PlaceBondCommand>(s, atoms.back(), placed, Double));
                }
            }
            bondAround(s, *composite, atoms, std::vector<BondType>(atoms.size(), Aromatic));
            document.execute(std::move(composite));
        });
    }

    // A new atom bonded to an existing one: chains away from the rings, and
    // substituents (a carbonyl, an amine) that change what their ring can be.
    void attachAtom(AtomId anchor)
    {
        const std::string symbol = element();
        const BondType type = pick(3) == 0 ? Double : Single;
        const double x = pick(1000);
        const double y = pick(1000);
        forEach([&](Document& document) {
            Structure* s = &document.structure;
            auto composite = std::make_unique<CompositeCommand>(s);
            auto atom = std::make_unique<PlaceAtomCommand>(s, symbol, x, y);
            PlaceAtomCommand* placed = atom.get();
            composite->add(std::move(atom));
            composite->add(std::make_unique<PlaceBondCommand>(s, anchor, placed, type));
            document.execute(std::move(composite));
        });
    }

    // Substituents and chains on random atoms, and rings closed through them.
    void growSubstituents(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::vector<AtomId> atoms = sortedAtomIds(documents[0]->structure);
            attachAtom(atoms[pick(atoms.size())]);
            if (pick(4) == 0) {
                closeRing(atoms[pick(atoms.size())], 2 + pick(5));
            }
        }
    }

    void retypeBond()
    {
        std::vector<BondId> bonds;
        for (const auto& [id, record] : documents[0]->structure.bonds) {
            bonds.push_back(id);
        }
        if (bonds.empty()) {
            return;
        }
        std::sort(bonds.begin(), bonds.end());
        const BondId id = bonds[pick(bonds.size())];
        const BondType type = bondType();
        forEach([&](Document& d) { d.execute(std::make_unique<ChangeBondTypeCommand>(&d.structure, id, type)); });
    }

    // A random edit of the kinds a user makes; bonds mostly close rings nearby.
    void edit()
    {
        const std::vector<AtomId> atoms = sortedAtomIds(documents[0]->structure);
        const int kind = pick(atoms.size() < 4 ? 2 : 14);
        if (kind == 0) {
            drawRing(pick(1000), pick(1000));
        } else if (kind == 1) {
            const std::string symbol = element();
            const double x = pick(1000);
            forEach(
                [&](Document& d) { d.execute(std::make_unique<PlaceAtomCommand>(&d.structure, symbol, x, 0.0)); });
        } else if (kind <= 3) {
            closeRing(atoms[pick(atoms.size())], 2 + pick(5));
        } else if (kind == 4) {
            const AtomId a = atoms[pick(atoms.size())];
            const AtomId b = atoms[pick(atoms.size())];
            bond(a, b);
        } else if (kind <= 6) {
            const AtomId atom = atoms[pick(atoms.size())];
            const std::string symbol = element();
            forEach(
                [&](Document& d) { d.execute(std::make_unique<RelabelAtomCommand>(&d.structure, atom, symbol)); });
        } else if (kind == 7) {
            retypeBond();
        } else if (kind == 8) {
            const AtomId atom = atoms[pick(atoms.size())];
            forEach([&](Document& d) { d.execute(std::make_unique<RemoveAtomCommand>(&d.structure, atom)); });
        } else if (kind == 9) {
            const AtomId atom = atoms[pick(atoms.size())];
            AtomPropertyOverrides overrides;
            if (pick(2) == 0) {
                overrides.implicitHCount = static_cast<std::uint32_t>(pick(3));
            }
            if (pick(3) == 0) {
                overrides.charge = static_cast<std::int32_t>(pick(3)) - 1;
            }
            if (pick(5) == 0) {
                overrides.radicalElectrons = 1;
            }
            forEach([&](Document& d) {
                d.execute(std::make_unique<SetAtomPropertiesCommand>(&d.structure, atom, overrides));
            });
        } else if (kind == 10) {
            const AtomId atom = atoms[pick(atoms.size())];
            forEach(
                [&](Document& d) { d.execute(std::make_unique<MoveAtomCommand>(&d.structure, atom, 5.0, -5.0)); });
        } else if (kind == 11) {
            forEach([](Document& d) { d.undo(); });
        } else if (kind == 13) {
            attachAtom(atoms[pick(atoms.size())]);
        } else {
            forEach([](Document& d) { d.redo(); });
        }
    }

    // A few atoms moved or deleted as one step, as a selection is, or a few bonds
    // retyped as one step, as an aromatic system is made explicit (inside a
    // composite an aromatic bond does become single or double).
    void editSelection()
    {
        const std::vector<AtomId> atoms = sortedAtomIds(documents[0]->structure);
        std::vector<AtomId> selection;
        for (std::size_t i = pick(atoms.size()); i < atoms.size(); i += 1 + pick(6)) {
            selection.push_back(atoms[i]);
        }
        std::vector<BondId> bonds;
        for (const auto& [id, record] : documents[0]->structure.bonds) {
            if (std::find(selection.begin(), selection.end(), record.begin) != selection.end()) {
                bonds.push_back(id);
            }
        }
        std::sort(bonds.begin(), bonds.end());
        std::vector<BondType> types;
        for (std::size_t i = 0; i < bonds.size(); ++i) {
            types.push_back(pick(2) == 0 ? Single : Double);
        }
        const std::size_t kind = pick(3);
        forEach([&](Document& d) {
            Structure* s = &d.structure;
            auto composite = std::make_unique<CompositeCommand>(s);
            if (kind == 0) {
                for (const AtomId atom : selection) {
                    composite->add(std::make_unique<MoveAtomCommand>(s, atom, 7.0, 3.0));
                }
            } else if (kind == 1) {
                for (const AtomId atom : selection) {
                    composite->add(std::make_unique<RemoveAtomCommand>(s, atom));
                }
            } else {
                for (std::size_t i = 0; i < bonds.size(); ++i) {
                    composite->add(std::make_unique<ChangeBondTypeCommand>(s, bonds[i], types[i]));
                }
            }
            d.execute(std::move(composite));
        });
    }

    // Every kind of edit the shell makes, undo and redo among them.
    void editOfAnyKind()
    {
        if (sortedAtomIds(documents[0]->structure).size() >= 4 && pick(6) == 0) {
            editSelection();
        } else {
            edit();
        }
    }

    void undo()
    {
        forEach([](Document& d) { d.undo(); });
    }

    void redo()
    {
        forEach([](Document& d) { d.redo(); });
    }

private:
    std::size_t pick(std::size_t count) { return static_cast<std::size_t>(random() % count); }

    std::string element()
    {
        static const std::vector<std::string> elements{"C", "N", "O", "S", "B", "P", "N", "C"};
        // A metal in an aromatic ring leaves its system without a Kekulé form.
        if (metals && pick(6) == 0) {
            return "Zn";
        }
        return elements[pick(elements.size())];
    }

    BondType bondType()
    {
        static const std::vector<BondType> types{Single, Double, Aromatic, Single, Double, Triple, Wedge, Hash};
        return types[pick(types.size())];
    }

    // Walks a few bonds away from the atom and bonds back to where the walk ends,
    // which closes a ring of that many atoms and often fuses ring systems.
    void closeRing(AtomId start, std::size_t steps)
    {
        const Structure& structure = documents[0]->structure;
        AtomId at = start;
        AtomId previous = 0;
        for (std::size_t step = 0; step < steps; ++step) {
            std::vector<AtomId> next;
            for (const auto& [id, record] : structure.bonds) {
                const AtomId other = record.begin == at ? record.end : record.end == at ? record.begin : 0;
                if (other != 0 && other != previous) {
                    next.push_back(other);
                }
            }
            if (next.empty()) {
                return;
            }
            std::sort(next.begin(), next.end());
            previous = at;
            at = next[pick(next.size())];
        }
        bond(start, at);
    }

    void bond(AtomId a, AtomId b)
    {
        try {
            documents[0]->structure.checkNewBond(a, b);
        } catch (const std::invalid_argument&) {
            return;
        }
        const BondType type = pick(3) == 0 ? bondType() : Single;
        forEach([&](Document& d) { d.execute(std::make_unique<PlaceBondCommand>(&d.structure, a, b, type)); });
    }

    void forEach(const std::function<void(Document&)>& action)
    {
        for (Document* document : documents) {
            action(*document);
        }
    }

    std::mt19937 random;
    std::array<Document*, 2> documents;
    bool metals = false;
};

struct Run {
    const char* name;
    std::uint32_t sequences;
    int startingRings;
    int steps;
    // Substituents grown on the first ring, and every other step a retype.
    int substituents = 0;
    // Zinc among the elements drawn.
    bool metals = false;
    // Starting rings of nitrogens and carbonyl carbons instead of any elements.
    bool carbonylRings = false;
};

// The most automatic hydrogens perception gave one ring system of the structure.
std::size_t mostHydrogensInOneSystem(const Structure& structure)
{
    std::set<unsigned> hydrogenAtoms;
    for (const auto& [id, count] : structure.automaticHydrogens) {
        if (const auto index = structure.atomIndexById.find(id); index != structure.atomIndexById.end()) {
            hydrogenAtoms.insert(index->second);
        }
    }
    std::size_t most = 0;
    for (const std::vector<unsigned>& system : ringSystems(structure.molecule)) {
        most = std::max<std::size_t>(most, std::count_if(system.begin(), system.end(), [&](unsigned atom) {
                                         return hydrogenAtoms.contains(atom);
                                     }));
    }
    return most;
}

// Whether a drawing shows a bond drawn aromatic beside one drawn double.
bool mixesAromaticAndKekuleDrawing(const Structure& structure)
{
    const auto drawn = displayBondTypes(structure, structure.kekuleTypes);
    const auto shows = [&](BondType type) {
        return std::any_of(drawn.begin(), drawn.end(), [type](const auto& entry) { return entry.second == type; });
    };
    return shows(Aromatic) && shows(Double);
}

// Each step is compared; a failure names the run, the sequence and the step.
// Returns how many steps, in runs with metals, drew a system aromatic beside
// Kekulé ones; counts, where asked, the most automatic hydrogens one ring system
// received.
int runSequences(const Run& run, std::size_t* mostHydrogens = nullptr)
{
    int mixedDrawings = 0;
    for (std::uint32_t sequence = 0; sequence < run.sequences; ++sequence) {
        Document fast;
        Document plain;
        plain.structure.memory->shortcuts = false;
        const test_support::TempDir scratch;
        const bool journalsOpen = fast.openJournal(scratch.path() / "fast.journal", {}) &&
                                  plain.openJournal(scratch.path() / "plain.journal", {});
        EXPECT_TRUE(journalsOpen);
        if (!journalsOpen) {
            return mixedDrawings;
        }
        RandomEditor editor(run.sequences * 7919u + sequence, fast, plain, run.metals);
        for (int ring = 0; ring < run.startingRings; ++ring) {
            if (run.carbonylRings) {
                editor.drawCarbonylRing(200.0 * (ring % 10), 200.0 * (ring / 10));
            } else {
                editor.drawRing(200.0 * (ring % 10), 200.0 * (ring / 10));
            }
        }
        editor.growSubstituents(run.substituents);
        for (int step = 0; step < run.steps; ++step) {
            if (run.substituents > 0 && step % 2 == 0) {
                editor.retypeBond();
            } else {
                editor.edit();
            }
            const std::string differing = differences(fast, plain);
            EXPECT_TRUE(differing.empty()) << run.name << ", sequence " << sequence << ", step " << step << ":\n"
                                           << differing;
            if (!differing.empty()) {
                return mixedDrawings;
            }
            if (run.metals && mixesAromaticAndKekuleDrawing(fast.structure)) {
                ++mixedDrawings;
            }
            if (mostHydrogens != nullptr) {
                *mostHydrogens = std::max(*mostHydrogens, mostHydrogensInOneSystem(fast.structure));
            }
        }
        fast.journal.reset();
        plain.journal.reset();
        EXPECT_EQ(test_support::readFile(scratch.path() / "fast.journal"),
                  test_support::readFile(scratch.path() / "plain.journal"))
            << run.name << ", sequence " << sequence;
    }
    return mixedDrawings;
}

TEST(ShortcutIdentity, SmallDrawingsGiveWhatThePlainAlgorithmGives)
{
    runSequences({"small drawings", 60, 1, 40});
}

// Edits that touch one ring system among many, or none: perception reuses what it
// found for every other system.
TEST(ShortcutIdentity, EditsAmongManyRingSystemsGiveWhatThePlainAlgorithmGives)
{
    runSequences({"many ring systems", 16, 12, 80});
}

// Wedges and other retypes on a ring system with substituents: a retype of a bond
// that holds a substituent keeps the rings found before it.
TEST(ShortcutIdentity, RetypesOfSubstituentBondsGiveWhatThePlainAlgorithmGives)
{
    runSequences({"retypes on one fragment", 80, 1, 40, 12});
}

// Ring systems without a Kekulé form beside ones with: each system is drawn on its
// own, remembered or not.
TEST(ShortcutIdentity, RingSystemsWithoutKekuleFormGiveWhatThePlainAlgorithmGives)
{
    EXPECT_GT(runSequences({"metals in rings", 24, 6, 50, 0, true}), 0);
}

TEST(ShortcutIdentity, DrawingsOfAFewHundredAtomsGiveWhatThePlainAlgorithmGives)
{
    runSequences({"large drawings", 2, 50, 60});
}

// Ring systems whose Kekulé form needs hydrogens on two or three atoms, alone and
// fused by the edits: the fewest hydrogens, placed the same way on both paths.
TEST(ShortcutIdentity, SystemsNeedingSeveralHydrogensGiveWhatThePlainAlgorithmGives)
{
    std::size_t mostHydrogens = 0;
    runSequences({"carbonyl rings", 40, 3, 40, 0, false, true}, &mostHydrogens);
    EXPECT_GE(mostHydrogens, 3u);
}

// A graphene-like sheet of some 480 rings drawn in a Kekulé form, then edited inside
// as a user does: an inner carbon turned into a nitrogen (the sheet then has no
// Kekulé form), or given a +1 charge, or a second nitrogen beside the first (which
// gives it one again). The edits are undone and redone. (A sheet of fewer than 300
// rings would keep the library's own perception, on the plain path, at it for
// hours: it tries every combination of up to six of its rings.)
TEST(ShortcutIdentity, EditsInsideAGrapheneSheetGiveWhatThePlainAlgorithmGives)
{
    using SheetEdit = std::function<std::unique_ptr<Command>(Structure&, const test_support::HoneycombSheet&)>;
    const SheetEdit nitrogen = [](Structure& structure, const test_support::HoneycombSheet& sheet) {
        return std::make_unique<RelabelAtomCommand>(&structure, sheet.innerAtom, "N");
    };
    const SheetEdit cation = [](Structure& structure, const test_support::HoneycombSheet& sheet) {
        AtomPropertyOverrides charged;
        charged.charge = 1;
        return std::make_unique<SetAtomPropertiesCommand>(&structure, sheet.innerAtom, charged);
    };
    const SheetEdit secondNitrogen = [](Structure& structure, const test_support::HoneycombSheet& sheet) {
        const RDKit::Atom* inner = structure.molecule.getAtomWithIdx(structure.atomIndexById.at(sheet.innerAtom));
        const unsigned neighbour = (*structure.molecule.atomNeighbors(inner).begin())->getIdx();
        return std::make_unique<RelabelAtomCommand>(&structure, structure.atomIdsByIndex().at(neighbour), "N");
    };
    const std::vector<std::pair<std::string, std::vector<SheetEdit>>> cases{
        {"nitrogen", {nitrogen}},
        {"cation", {cation}},
        {"two nitrogens", {nitrogen, secondNitrogen}},
    };
    for (const auto& [name, edits] : cases) {
        Document fast;
        Document plain;
        plain.structure.memory->shortcuts = false;
        const test_support::HoneycombSheet sheet = test_support::drawHoneycombSheet(fast.structure, 1000);
        test_support::drawHoneycombSheet(plain.structure, 1000);
        perceiveAromaticity(fast.structure);
        perceiveAromaticity(plain.structure);
        ASSERT_EQ(differences(fast, plain), "") << name << ", opened";
        for (std::size_t done = 1; done <= edits.size(); ++done) {
            fast.execute(edits[done - 1](fast.structure, sheet));
            plain.execute(edits[done - 1](plain.structure, sheet));
            ASSERT_EQ(differences(fast, plain), "") << name << ", edit " << done;
        }
        for (std::size_t undone = 1; undone <= edits.size(); ++undone) {
            fast.undo();
            plain.undo();
            ASSERT_EQ(differences(fast, plain), "") << name << ", undo " << undone;
        }
        for (std::size_t redone = 1; redone <= edits.size(); ++redone) {
            fast.redo();
            plain.redo();
            ASSERT_EQ(differences(fast, plain), "") << name << ", redo " << redone;
        }
    }
}

// Undoes every step of both documents to the start and redoes as many, comparing
// them after each; at the end the drawing and its history are as they were.
void undoAndRedoEverything(Document& fast, Document& plain, const std::string& where)
{
    const VisibleState end = visibleState(fast);
    std::size_t undone = 0;
    while (!fast.undoStack.empty()) {
        fast.undo();
        plain.undo();
        ++undone;
        const std::string differing = differences(fast, plain);
        ASSERT_TRUE(differing.empty()) << where << ", undo " << undone << ":\n" << differing;
    }
    ASSERT_TRUE(plain.undoStack.empty()) << where;
    ASSERT_TRUE(fast.structure.atoms.empty()) << where;
    for (std::size_t redone = 1; redone <= undone; ++redone) {
        fast.redo();
        plain.redo();
        const std::string differing = differences(fast, plain);
        ASSERT_TRUE(differing.empty()) << where << ", redo " << redone << ":\n" << differing;
    }
    EXPECT_TRUE(visibleState(fast) == end) << where << ": undone and redone, the drawing is not as it was";
}

// A fresh document rebuilt from a journal, with or without the shortcuts.
void replayInto(Document& document, const std::filesystem::path& journal, bool shortcuts)
{
    document.structure.memory->shortcuts = shortcuts;
    const JournalReplayResult result = document.replayJournal(journal);
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.tailDropped);
}

// Long histories of every kind of edit, compared after each step, then undone to
// the start and redone to the end; then both journals are replayed, and the
// replayed documents are undone and redone the same way.
void runHistories(const Run& run)
{
    for (std::uint32_t sequence = 0; sequence < run.sequences; ++sequence) {
        const std::string where = std::string(run.name) + ", sequence " + std::to_string(sequence);
        Document fast;
        Document plain;
        plain.structure.memory->shortcuts = false;
        const test_support::TempDir scratch;
        const auto fastJournal = scratch.path() / "fast.journal";
        const auto plainJournal = scratch.path() / "plain.journal";
        ASSERT_TRUE(fast.openJournal(fastJournal, {}));
        ASSERT_TRUE(plain.openJournal(plainJournal, {}));
        RandomEditor editor(run.sequences * 104729u + sequence, fast, plain);
        for (int ring = 0; ring < run.startingRings; ++ring) {
            editor.drawRing(200.0 * (ring % 10), 200.0 * (ring / 10));
        }
        for (int step = 0; step < run.steps; ++step) {
            editor.editOfAnyKind();
            const std::string differing = differences(fast, plain);
            ASSERT_TRUE(differing.empty()) << where << ", step " << step << ":\n" << differing;
        }
        undoAndRedoEverything(fast, plain, where + ", as edited");
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        fast.journal.reset();
        plain.journal.reset();
        ASSERT_EQ(test_support::readFile(fastJournal), test_support::readFile(plainJournal)) << where;

        Document replayedFast;
        Document replayedPlain;
        replayInto(replayedFast, fastJournal, true);
        replayInto(replayedPlain, plainJournal, false);
        EXPECT_TRUE(visibleState(replayedFast) == visibleState(fast)) << where << ": the replay differs";
        EXPECT_EQ(differences(replayedFast, replayedPlain), "") << where << ", replayed";
        undoAndRedoEverything(replayedFast, replayedPlain, where + ", replayed");
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

TEST(ShortcutIdentity, LongHistoriesUndoRedoAndReplayAsThePlainWayDoes)
{
    runHistories({"long histories", 12, 1, 150});
}

TEST(ShortcutIdentity, LongHistoriesAmongManyRingSystemsUndoRedoAndReplayAsThePlainWayDoes)
{
    runHistories({"long histories among many ring systems", 3, 12, 200});
}

// An undo step that kept too little of what perception changed is seen.
TEST(ShortcutIdentity, AnUndoStepThatForgetsAChangeIsFound)
{
    struct Plant {
        const char* what;
        std::function<void(PerceptionChanges&)> forget;
    };
    const std::vector<Plant> plants{
        {"a bond's earlier type",
         [](PerceptionChanges& c) { c.previousBondTypes.erase(c.previousBondTypes.begin()); }},
        {"a Kekulé type the run added", [](PerceptionChanges& c) { c.maps.kekuleTypes.addedKeys.pop_back(); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        Document fast;
        Document plain;
        plain.structure.memory->shortcuts = false;
        for (Document* d : {&fast, &plain}) {
            // A Kekulé benzene beside one with a bond missing, which the step closes.
            const std::vector<std::string> carbons(6, "C");
            const std::vector<BondType> kekule{Single, Double, Single, Double, Single, Double};
            test_support::addRing(d->structure, carbons, kekule, 300, 0);
            const test_support::RingIds open = test_support::addRing(d->structure, carbons, kekule);
            const BondRecord closing = *d->structure.findBond(open.bonds.back());
            d->structure.removeBond(closing.id);
            perceiveAromaticity(d->structure);
            d->execute(
                std::make_unique<PlaceBondCommand>(&d->structure, closing.begin, closing.end, closing.type));
        }
        ASSERT_EQ(differences(fast, plain), "");
        plant.forget(dynamic_cast<PlaceBondCommand&>(*fast.undoStack.back()).snapshot.changes);

        fast.undo();
        plain.undo();

        EXPECT_NE(differences(fast, plain), "");
    }
}

// A neutral aromatic nitrogen with one explicit hydrogen (here by override) in a
// system whose Kekulé assignment fails only in the library's last check, after
// its marking step dropped that hydrogen: a trial on the shared molecule must give
// the hydrogen back, as a trial on a fresh copy never loses it.
TEST(ShortcutIdentity, AKekuleTrialThatFailsLateLeavesTheHydrogensAsTheyWere)
{
    Document fast;
    Document plain;
    plain.structure.memory->shortcuts = false;
    for (Document* d : {&fast, &plain}) {
        Structure& s = d->structure;
        const std::vector<AtomId> ring{s.addAtom("N", 60, 0), s.addAtom("C", 19, 57), s.addAtom("C", -49, 35),
                                       s.addAtom("B", -49, -35), s.addAtom("N", 19, -57)};
        const std::vector<BondType> types{Hash, Double, Aromatic, Double, Wedge};
        for (std::size_t i = 0; i < ring.size(); ++i) {
            s.addBond(ring[i], ring[(i + 1) % ring.size()], types[i]);
        }
        perceiveAromaticity(s);
        s.addBond(ring[1], ring[4], Single);
        perceiveAromaticity(s);
        AtomPropertyOverrides oneHydrogen;
        oneHydrogen.implicitHCount = 1;
        s.applyAtomPropertyOverrides(ring[4], oneHydrogen);
        perceiveAromaticity(s);
    }
    EXPECT_EQ(differences(fast, plain), "");
}

TEST(ShortcutIdentity, APlantedDifferenceIsFound)
{
    struct Plant {
        const char* what;
        std::function<void(Document&)> change;
    };
    const std::vector<Plant> plants{
        {"a bond record's type", [](Document& d) { d.structure.bonds.begin()->second.type = Double; }},
        {"a remembered Kekulé type", [](Document& d) { d.structure.kekuleTypes.begin()->second = Hash; }},
        {"an automatic hydrogen's library count",
         [](Document& d) {
             const auto index = d.structure.atomIndexById.at(d.structure.automaticHydrogens.begin()->first);
             d.structure.molecule.getAtomWithIdx(index)->setNumExplicitHs(2);
         }},
        {"the undo history", [](Document& d) { d.undoStack.pop_back(); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        Document fast;
        Document plain;
        plain.structure.memory->shortcuts = false;
        for (Document* d : {&fast, &plain}) {
            d->execute(std::make_unique<PlaceAtomCommand>(&d->structure, "C", 0.0, 0.0));
        }
        // A pyrrole drawn without its hydrogen gets an automatic one.
        for (Document* d : {&fast, &plain}) {
            test_support::addRing(d->structure, {"N", "C", "C", "C", "C"}, std::vector<BondType>(5, Aromatic), 500,
                                  0);
            perceiveAromaticity(d->structure);
        }
        ASSERT_EQ(differences(fast, plain), "");
        ASSERT_FALSE(fast.structure.automaticHydrogens.empty());

        plant.change(fast);

        EXPECT_NE(differences(fast, plain), "");
    }
}

}  // namespace
}  // namespace core
