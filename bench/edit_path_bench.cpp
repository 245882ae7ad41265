// The core of one edit on drawings of 250 to 2000 atoms, next to its floor, the
// library's ring search of the same molecule. An edit that keeps the ring structure
// (relabel) should cost far less than one ring search; one that adds a ring bond at
// most about one ring search, with the queries of the canvas rebuild included.

#include "bench/drawing_sizes.h"
#include "bench/drawn_naphthalenes.h"
#include "bench/drawn_peptide.h"
#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/model/scene_units.h"
#include "core/perception/display_bonds.h"
#include "core/perception/shortcuts/smallest_ring_set.h"
#include "core/perception/structure_perception.h"
#include "core/perception/structure_summary.h"
#include "core/perception/valence.h"

#include <benchmark/benchmark.h>
#include <GraphMol/MolOps.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

using core::AtomId;

// A Kekulé benzene drawn apart from everything else, last.
struct Benzene {
    std::array<AtomId, 6> atoms{};
    std::array<core::BondId, 6> bonds{};
};

Benzene drawBenzene(core::Structure& structure, double x, double y)
{
    Benzene benzene;
    for (std::size_t i = 0; i < benzene.atoms.size(); ++i) {
        const double angle = std::numbers::pi / 3.0 * static_cast<double>(i);
        benzene.atoms[i] = structure.addAtom("C", x + core::kSceneBondLength * std::cos(angle),
                                             y + core::kSceneBondLength * std::sin(angle));
    }
    for (std::size_t i = 0; i < benzene.bonds.size(); ++i) {
        benzene.bonds[i] = structure.addBond(benzene.atoms[i], benzene.atoms[(i + 1) % benzene.atoms.size()],
                                             i % 2 == 0 ? core::BondType::Double : core::BondType::Single);
    }
    return benzene;
}

// What the drawing holds besides the naphthalene chain.
enum class Besides {
    Nothing,
    Benzene,
    Methyls
};

struct Additions {
    Benzene benzene;
    std::vector<core::BondId> methylBonds;
};

// A benzene drawn apart, or a methyl on one ring atom of each naphthalene but the first.
Additions drawBesides(core::Structure& structure, const bench::NaphthaleneChain& chain, Besides besides)
{
    Additions additions;
    if (besides == Besides::Benzene) {
        additions.benzene = drawBenzene(structure, -1000.0, -1000.0);
    } else if (besides == Besides::Methyls) {
        for (const auto& [previous, atom] : chain.ringClosures) {
            const core::AtomRecord& ringAtom = *structure.findAtom(atom);
            const AtomId methyl = structure.addAtom("C", ringAtom.x - core::kSceneBondLength, ringAtom.y);
            additions.methylBonds.push_back(structure.addBond(atom, methyl, core::BondType::Single));
        }
    }
    return additions;
}

Besides besidesArgument(std::int64_t argument)
{
    return static_cast<Besides>(argument);
}

// The naphthalene chain, with what is asked for besides it.
struct JournalledDrawing {
    explicit JournalledDrawing(int atoms, Besides besides = Besides::Nothing)
        : journal(std::filesystem::temp_directory_path() / ("tessaform-bench-edit-" + std::to_string(atoms)))
    {
        chain = bench::drawNaphthaleneChain(document.structure, atoms);
        additions = drawBesides(document.structure, chain, besides);
        core::perceiveAromaticity(document.structure);
        document.openJournal(journal, {});
    }
    ~JournalledDrawing()
    {
        document.journal.reset();
        std::filesystem::remove(journal);
    }
    core::Document document;
    bench::NaphthaleneChain chain;
    Additions additions;
    std::filesystem::path journal;
};

// What a canvas rebuild asks of the structure besides positions.
void askRebuildQueries(const core::Structure& structure)
{
    benchmark::DoNotOptimize(core::displayBondTypes(structure, structure.kekuleTypes));
    benchmark::DoNotOptimize(core::atomsWithValenceProblems(structure));
    benchmark::DoNotOptimize(core::summarizeMolecule(structure));
}

// Places the bond that closes a new ring between neighbouring naphthalenes, the
// count-th of those pairs (round the chain).
void closeRing(JournalledDrawing& drawing, std::size_t count)
{
    const auto [begin, end] = drawing.chain.ringClosures[count % drawing.chain.ringClosures.size()];
    drawing.document.execute(
        std::make_unique<core::PlaceBondCommand>(&drawing.document.structure, begin, end, core::BondType::Single));
}

// Relabels a ring atom, nitrogen and carbon in turn, each time with the chemistry
// queries of the canvas rebuild when asked.
void timeRelabels(benchmark::State& state, core::Document& document, bool withRebuildQueries)
{
    constexpr AtomId kEditedAtom = 1;
    bool nitrogen = false;
    for (auto _ : state) {
        nitrogen = !nitrogen;
        document.execute(
            std::make_unique<core::RelabelAtomCommand>(&document.structure, kEditedAtom, nitrogen ? "N" : "C"));
        if (withRebuildQueries)
            askRebuildQueries(document.structure);
    }
}

// A relabel inside a ring system: command, perception and journal flush, with the
// chemistry queries of the canvas rebuild when the second argument is 1.
void BM_Relabel(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    timeRelabels(state, drawing.document, state.range(1) != 0);
    state.counters["atoms"] = static_cast<double>(drawing.document.structure.atoms.size());
}

// The same relabel with the rebuild's queries once an atom was removed and the
// removal undone: the atom comes back at the end of the library's atom order, so
// atom ids no longer run in index order. The queries of that state are asked
// before the timing, as the canvas asked them after the undo.
void BM_RelabelAfterUndoneRemoval(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    core::Document& document = drawing.document;
    constexpr AtomId kRemovedAtom = 5;
    document.execute(std::make_unique<core::RemoveAtomCommand>(&document.structure, kRemovedAtom));
    document.undo();
    askRebuildQueries(document.structure);
    constexpr bool kWithRebuildQueries = true;
    timeRelabels(state, document, kWithRebuildQueries);
}

// Other edits that keep the ring structure, core part only: a ring bond retyped
// (wedge and hash in turn: retyping an aromatic bond to single or double changes
// nothing) and a charge set and cleared on a ring atom.
void BM_RetypeRingBond(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    core::Document& document = drawing.document;
    constexpr core::BondId kEditedBond = 1;
    bool wedge = false;
    for (auto _ : state) {
        wedge = !wedge;
        document.execute(std::make_unique<core::ChangeBondTypeCommand>(
            &document.structure, kEditedBond, wedge ? core::BondType::Wedge : core::BondType::Hash));
    }
}

// The same retype without the question which end of the bond can be a
// stereocentre: the bond replaced under its id, then perceived. The floor of a
// wedge or hash.
class RetypeWithoutStereocentres : public core::Command {
public:
    RetypeWithoutStereocentres(core::Structure* structure, core::BondId bond, core::BondType type)
        : structure(structure), bond(bond), type(type)
    {}
    void execute() override
    {
        const core::BondRecord record = *structure->findBond(bond);
        structure->removeBond(bond);
        structure->addBondWithId(bond, record.begin, record.end, type);
        snapshot.capture(*structure);
    }
    void undo() override {}
    core::JournalRecord journalRecord() const override
    {
        core::JournalRecord record;
        record.kind = core::JournalRecordKind::ChangeBondType;
        record.bondId = bond;
        record.bondType = type;
        return record;
    }

private:
    core::Structure* structure;
    core::BondId bond;
    core::BondType type;
    core::PerceptionSnapshot snapshot;
};

// A wedge and a hash in turn on one bond of a document, by the retype command or,
// as the floor, without its stereocentre question.
template <typename Retype>
void timeWedgesAndHashes(benchmark::State& state, core::Document& document, core::BondId bond)
{
    bool wedge = false;
    for (auto _ : state) {
        wedge = !wedge;
        document.execute(std::make_unique<Retype>(&document.structure, bond,
                                                  wedge ? core::BondType::Wedge : core::BondType::Hash));
    }
    state.counters["atoms"] = static_cast<double>(document.structure.atoms.size());
}

void BM_RetypeRingBondWithoutStereocentres(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    constexpr core::BondId kEditedBond = 1;
    timeWedgesAndHashes<RetypeWithoutStereocentres>(state, drawing.document, kEditedBond);
}

// The bond from a peptide's middle nitrogen to the alpha carbon after it, drawn
// from the nitrogen: the first wedge turns it round to start at the centre. With
// the floor when the second argument is 1.
void BM_WedgePeptideBond(benchmark::State& state)
{
    core::Document document;
    document.structure = bench::drawnPeptideOfSize(static_cast<int>(state.range(0)));
    core::perceiveAromaticity(document.structure);
    const std::vector<AtomId> ids = document.structure.atomIdsByIndex();
    const AtomId nitrogen = ids.at(ids.size() / 2 / bench::kPeptideAtomsPerUnit * bench::kPeptideAtomsPerUnit - 1);
    core::BondId edited = 0;
    for (const auto& [id, bond] : document.structure.bonds) {
        if (bond.begin == nitrogen && document.structure.findAtom(bond.end)->symbol == "C")
            edited = id;
    }
    if (state.range(1) != 0)
        timeWedgesAndHashes<RetypeWithoutStereocentres>(state, document, edited);
    else
        timeWedgesAndHashes<core::ChangeBondTypeCommand>(state, document, edited);
}

void BM_ChargeRingAtom(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    core::Document& document = drawing.document;
    constexpr AtomId kEditedAtom = 1;
    bool charged = false;
    for (auto _ : state) {
        charged = !charged;
        core::AtomPropertyOverrides overrides;
        overrides.charge = charged ? 1 : 0;
        document.execute(
            std::make_unique<core::SetAtomPropertiesCommand>(&document.structure, kEditedAtom, overrides));
    }
}

// A bond that closes a new ring between neighbouring naphthalenes, with the
// queries of the canvas rebuild; the undo that takes it away is not timed. With a
// benzene beside the chain when the second argument is 1: the chain is then
// searched as one fragment of two.
void BM_RingBondWithRebuildQueries(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)), besidesArgument(state.range(1)));
    core::Document& document = drawing.document;
    std::size_t next = 0;
    for (auto _ : state) {
        closeRing(drawing, next++);
        askRebuildQueries(document.structure);
        state.PauseTiming();
        document.undo();
        state.ResumeTiming();
    }
}

// A new carbon bonded to a ring atom, as drawing a bond into empty space places it,
// another naphthalene's atom each time, with the queries of the canvas rebuild; the
// undo that takes it away is not timed. The atom hangs from the rings: the rings
// found before it stay.
void BM_AttachAtomWithRebuildQueries(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    core::Document& document = drawing.document;
    core::Structure* structure = &document.structure;
    askRebuildQueries(*structure);
    std::size_t next = 0;
    for (auto _ : state) {
        const AtomId anchor = drawing.chain.ringClosures[next++ % drawing.chain.ringClosures.size()].second;
        auto attach = std::make_unique<core::CompositeCommand>(structure);
        auto atom = std::make_unique<core::PlaceAtomCommand>(structure, "C", 0.0, 0.0);
        core::PlaceAtomCommand* placed = atom.get();
        attach->add(std::move(atom));
        attach->add(std::make_unique<core::PlaceBondCommand>(structure, anchor, placed, core::BondType::Single));
        document.execute(std::move(attach));
        askRebuildQueries(*structure);
        state.PauseTiming();
        document.undo();
        askRebuildQueries(*structure);
        state.ResumeTiming();
    }
}

// Undoing a bond that closed a ring, with the queries of the canvas rebuild: the
// molecule goes back to the graph of one edit before, searched then. The bond
// and the queries of its state are not timed.
void BM_UndoRingBondWithRebuildQueries(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    core::Document& document = drawing.document;
    askRebuildQueries(document.structure);
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        closeRing(drawing, next++);
        askRebuildQueries(document.structure);
        state.ResumeTiming();
        document.undo();
        askRebuildQueries(document.structure);
    }
}

// Edits of a benzene drawn beside the chain, with the queries of the canvas
// rebuild: a bond across the benzene, one of its three in turn (second argument 0;
// the undo is not timed), or a retype of one of its ring bonds, another each time
// (1). A retype moves the bond to the end of the library's bond list; either way
// every edit gives a bond layout not seen in the two before it.
void BM_EditBesideLargeFragment(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)), Besides::Benzene);
    core::Document& document = drawing.document;
    const Benzene& benzene = drawing.additions.benzene;
    const bool retype = state.range(1) != 0;
    askRebuildQueries(document.structure);
    std::size_t next = 0;
    for (auto _ : state) {
        if (retype) {
            const std::size_t bond = next % benzene.bonds.size();
            const bool wedge = (next / benzene.bonds.size()) % 2 == 0;
            ++next;
            document.execute(std::make_unique<core::ChangeBondTypeCommand>(
                &document.structure, benzene.bonds[bond], wedge ? core::BondType::Wedge : core::BondType::Hash));
            askRebuildQueries(document.structure);
            continue;
        }
        const std::size_t across = next++ % 3;
        document.execute(std::make_unique<core::PlaceBondCommand>(
            &document.structure, benzene.atoms[across], benzene.atoms[across + 3], core::BondType::Single));
        askRebuildQueries(document.structure);
        state.PauseTiming();
        document.undo();
        askRebuildQueries(document.structure);
        state.ResumeTiming();
    }
}

// Retypes the given bonds in turn, wedge in the first round, hash in the next, and
// so on, each with the queries of the canvas rebuild.
void timeRetypesOfEach(benchmark::State& state, core::Document& document, const std::vector<core::BondId>& bonds)
{
    askRebuildQueries(document.structure);
    std::size_t next = 0;
    for (auto _ : state) {
        const bool wedge = (next / bonds.size()) % 2 == 0;
        const core::BondId bond = bonds[next++ % bonds.size()];
        document.execute(std::make_unique<core::ChangeBondTypeCommand>(
            &document.structure, bond, wedge ? core::BondType::Wedge : core::BondType::Hash));
        askRebuildQueries(document.structure);
    }
}

// A retype of a ring bond of the large fragment, another bond each time: each moves
// its bond to the end of the bond list, so each gives a new layout to search.
void BM_RetypeEachRingBondWithRebuildQueries(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)));
    timeRetypesOfEach(state, drawing.document, drawing.chain.ringBonds);
}

// A retype of a methyl's bond, another methyl each time: the bond moves to the end
// of the bond list too, but it holds no ring, so the rings found before stay.
void BM_RetypeMethylBondWithRebuildQueries(benchmark::State& state)
{
    JournalledDrawing drawing(static_cast<int>(state.range(0)), Besides::Methyls);
    timeRetypesOfEach(state, drawing.document, drawing.additions.methylBonds);
}

// The floor: the library's ring search of the same molecule (the second argument
// says what is drawn besides the chain: 0 nothing, 1 a benzene, 2 methyls), on a
// copy made outside the timing.
void BM_FloorRingSearch(benchmark::State& state)
{
    core::Structure structure;
    const bench::NaphthaleneChain chain = bench::drawNaphthaleneChain(structure, static_cast<int>(state.range(0)));
    drawBesides(structure, chain, besidesArgument(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        RDKit::RWMol copy(structure.molecule);
        state.ResumeTiming();
        benchmark::DoNotOptimize(RDKit::MolOps::symmetrizeSSSR(copy));
    }
    state.counters["atoms"] = static_cast<double>(structure.atoms.size());
}

// The library's smallest-set steps as done here (what a new bond layout costs now),
// on the molecule of the floor with nothing besides the chain.
void BM_SmallestRingSet(benchmark::State& state)
{
    core::Structure structure;
    bench::drawNaphthaleneChain(structure, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::smallestRingSet(structure.molecule));
    }
}

BENCHMARK(BM_FloorRingSearch)
    ->ArgsProduct({{bench::kDrawingSizes.begin(), bench::kDrawingSizes.end()}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallestRingSet)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relabel)
    ->ArgsProduct({{bench::kDrawingSizes.begin(), bench::kDrawingSizes.end()}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelabelAfterUndoneRemoval)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetypeRingBond)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetypeRingBondWithoutStereocentres)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WedgePeptideBond)
    ->ArgNames({"atoms", "floor"})
    ->ArgsProduct({{250, 1002, 2004}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChargeRingAtom)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingBondWithRebuildQueries)
    ->ArgsProduct({{bench::kDrawingSizes.begin(), bench::kDrawingSizes.end()}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRingBondWithRebuildQueries)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttachAtomWithRebuildQueries)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditBesideLargeFragment)
    ->ArgsProduct({{bench::kDrawingSizes.begin(), bench::kDrawingSizes.end()}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetypeEachRingBondWithRebuildQueries)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetypeMethylBondWithRebuildQueries)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);

}  // namespace
