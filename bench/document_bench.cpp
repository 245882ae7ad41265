// Costs of the undoable editing path: one journalled bond placement on a large
// drawing against what the library alone needs for the same perception, and a
// journal replay against running the same commands without a journal.

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/journal_commands.h"
#include "capped_journal_session.h"
#include "core/document/document.h"
#include "core/document/journal_format.h"
#include "core/model/scene_units.h"

#include <benchmark/benchmark.h>
#include <GraphMol/MolOps.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using core::AtomId;
using core::BondId;
using core::BondType;

constexpr int kRings = 166;  // six atoms each: 996 atoms
constexpr double kBondLength = core::kSceneBondLength;
constexpr std::size_t kReplayRecords = 10000;

std::filesystem::path scratchPath(const char* name)
{
    return std::filesystem::temp_directory_path() / (std::string("tessaform-bench-") + name);
}

// A chain of benzene rings drawn Kekulé, each joined to the next by a single bond,
// drawn through the document as a user would, then perceived. The ring atoms
// that still have room for a bond are returned in pairs for the measured bond.
struct Drawing {
    core::Document document;
    std::vector<std::array<AtomId, 2>> freePairs;  // two ring atoms of neighbouring rings
};

void drawChainOfRings(Drawing& drawing)
{
    core::Document& document = drawing.document;
    core::Structure* s = &document.structure;
    AtomId previousLink = 0;
    AtomId previousFree = 0;
    for (int ring = 0; ring < kRings; ++ring) {
        auto composite = std::make_unique<core::CompositeCommand>(s);
        std::array<core::PlaceAtomCommand*, 6> atoms{};
        for (int i = 0; i < 6; ++i) {
            const double angle = i * 3.14159265358979 / 3.0;
            auto placed = std::make_unique<core::PlaceAtomCommand>(
                s, "C", ring * 3.0 * kBondLength + kBondLength * std::cos(angle), kBondLength * std::sin(angle));
            atoms[static_cast<std::size_t>(i)] = placed.get();
            composite->add(std::move(placed));
        }
        for (std::size_t i = 0; i < 6; ++i) {
            composite->add(std::make_unique<core::PlaceBondCommand>(
                s, atoms[i], atoms[(i + 1) % 6], i % 2 == 0 ? BondType::Single : BondType::Double));
        }
        document.execute(std::move(composite));
        const AtomId first = atoms[3]->placedAtomId;
        if (previousLink != 0)
            document.execute(std::make_unique<core::PlaceBondCommand>(s, previousLink, first, BondType::Single));
        if (previousFree != 0)
            drawing.freePairs.push_back({previousFree, atoms[4]->placedAtomId});
        previousLink = atoms[0]->placedAtomId;
        previousFree = atoms[1]->placedAtomId;
    }
}

void BM_ExecuteAndJournalBondPlacement(benchmark::State& state)
{
    Drawing drawing;
    drawChainOfRings(drawing);
    core::Document& document = drawing.document;
    const auto journal = scratchPath("bond.journal");
    document.openJournal(journal, {});
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& pair = drawing.freePairs[next++ % drawing.freePairs.size()];
        // Closes a new ring between two benzenes, so perception has a new ring to judge.
        document.execute(
            std::make_unique<core::PlaceBondCommand>(&document.structure, pair[0], pair[1], BondType::Single));
        state.PauseTiming();
        document.undo();
        state.ResumeTiming();
    }
    state.counters["atoms"] = static_cast<double>(document.structure.atoms.size());
    document.journal.reset();
    std::filesystem::remove(journal);
}
BENCHMARK(BM_ExecuteAndJournalBondPlacement)->Unit(benchmark::kMillisecond);

// The floor: the library copies the same molecule and perceives its aromaticity.
void BM_FloorLibraryCopyAndAromaticity(benchmark::State& state)
{
    Drawing drawing;
    drawChainOfRings(drawing);
    const RDKit::RWMol& molecule = drawing.document.structure.molecule;
    for (auto _ : state) {
        RDKit::RWMol copy(molecule);
        copy.updatePropertyCache(false);
        RDKit::MolOps::symmetrizeSSSR(copy);
        benchmark::DoNotOptimize(RDKit::MolOps::setAromaticity(copy));
    }
    state.counters["atoms"] = static_cast<double>(drawing.document.structure.atoms.size());
}
BENCHMARK(BM_FloorLibraryCopyAndAromaticity)->Unit(benchmark::kMillisecond);

// Writes a journal of exactly kReplayRecords records from a session that draws
// small molecules: chains grown bond by bond and nudged, then relabelled,
// retyped, undone and redone, charged, and deleted as a whole, as a user clears a
// scratch area. Every step changes something, so every step is one record.
class ReplaySession : private bench::CappedJournalSession {
public:
    explicit ReplaySession(const std::filesystem::path& journal) : CappedJournalSession(journal, kReplayRecords) {}

    void run()
    {
        core::Structure* s = structure();
        std::mt19937 random(7);
        std::uniform_real_distribution<double> nudge(-20.0, 20.0);
        for (int molecule = 0; !full(); ++molecule) {
            const double x0 = (molecule % 20) * 600.0;
            std::vector<AtomId> chain;
            BondId lastBond = 0;
            for (int i = 0; i < 8; ++i) {
                auto placed = std::make_unique<core::PlaceAtomCommand>(s, "C", x0 + i * 60.0, (i % 2) * 35.0);
                auto* placement = placed.get();
                if (chain.empty()) {
                    execute(std::move(placed));
                } else {
                    auto grow = std::make_unique<core::CompositeCommand>(s);
                    auto bond =
                        std::make_unique<core::PlaceBondCommand>(s, chain.back(), placement, BondType::Single);
                    auto* bondCommand = bond.get();
                    grow->add(std::move(placed));
                    grow->add(std::move(bond));
                    execute(std::move(grow));
                    lastBond = bondCommand->placedBondId;
                }
                chain.push_back(placement->placedAtomId);
                execute(std::make_unique<core::MoveAtomCommand>(s, chain.back(), nudge(random), nudge(random)));
            }
            execute(std::make_unique<core::RelabelAtomCommand>(s, chain[3], "N"));
            execute(std::make_unique<core::ChangeBondTypeCommand>(s, lastBond, BondType::Double));
            undo();
            redo();
            execute(std::make_unique<core::SetAtomPropertiesCommand>(
                s, chain[5], core::AtomPropertyOverrides{-1, std::nullopt, std::nullopt, std::nullopt}));
            auto clear = std::make_unique<core::CompositeCommand>(s);
            for (const AtomId atom : chain)
                clear->add(std::make_unique<core::RemoveAtomCommand>(s, atom));
            execute(std::move(clear));
        }
    }
};

const std::filesystem::path& replayJournalFile()
{
    static const std::filesystem::path path = [] {
        const auto file = scratchPath("replay.journal");
        ReplaySession(file).run();
        return file;
    }();
    return path;
}

void BM_ReplayJournalOf10000Records(benchmark::State& state)
{
    const auto& source = replayJournalFile();
    bench::timeJournalRestores(state, source, scratchPath("replayed.journal"));
}
BENCHMARK(BM_ReplayJournalOf10000Records)->Unit(benchmark::kMillisecond);

// The floor: the same commands, built from records read beforehand, executed,
// undone and redone on a document without a journal.
void BM_FloorExecuteSameCommandsWithoutJournal(benchmark::State& state)
{
    std::vector<core::JournalRecord> records;
    {
        std::ifstream in(replayJournalFile(), std::ios::binary);
        core::JournalRecord record;
        while (core::readJournalRecord(in, record))
            records.push_back(record);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<core::Document>();
        state.ResumeTiming();
        for (const auto& record : records) {
            if (record.kind == core::JournalRecordKind::Undo)
                document->undo();
            else if (record.kind == core::JournalRecordKind::Redo)
                document->redo();
            else
                document->execute(core::commandFromJournalRecord(record, *document));
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_FloorExecuteSameCommandsWithoutJournal)->Unit(benchmark::kMillisecond);

}  // namespace
