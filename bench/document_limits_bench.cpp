// Opening a native file and restoring a journal at the document limits: the
// limits are set so that each stays within ten seconds (and a gigabyte, which a
// process of its own shows).

#include "capped_journal_session.h"
#include "core/document/document.h"
#include "core/document/document_limits.h"
#include "core/document/native_file.h"
#include "core/model/scene_units.h"
#include "core/model/text_fields.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double kBondLength = core::kSceneBondLength;
constexpr std::uint64_t kRingSize = 6;
constexpr std::uint64_t kRingsPerRow = 500;

std::filesystem::path scratchPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("tessaform-bench-" + name);
}

// Rings of six drawn Kekulé, so that perception finds every one aromatic: the
// costliest load of a file with as many atoms as a document holds.
core::NativeFileContent ringsAtTheAtomLimit()
{
    core::NativeFileContent content;
    for (core::AtomId id = 1; id <= core::kMostDocumentAtoms; ++id) {
        const std::uint64_t ring = (id - 1) / kRingSize;
        const std::uint64_t place = (id - 1) % kRingSize;
        const double angle = static_cast<double>(place) * 3.14159265358979 / 3.0;
        const double cx = static_cast<double>(ring % kRingsPerRow) * 4.0 * kBondLength;
        const double cy = static_cast<double>(ring / kRingsPerRow) * 4.0 * kBondLength;
        content.atoms.push_back(
            {id, "C", cx + kBondLength * std::cos(angle), cy + kBondLength * std::sin(angle), {}});
        if (place > 0)
            content.bonds.push_back({content.bonds.size() + 1, id - 1, id,
                                     place % 2 == 0 ? core::BondType::Double : core::BondType::Single});
        if (place == kRingSize - 1)
            content.bonds.push_back({content.bonds.size() + 1, id - place, id, core::BondType::Double});
    }
    return content;
}

void BM_OpenNativeFileAtTheAtomLimit(benchmark::State& state)
{
    const auto path = scratchPath("atom-limit.tsfm");
    core::writeNativeFile(path, ringsAtTheAtomLimit());
    for (auto _ : state) {
        auto document = std::make_unique<core::Document>();
        if (document->loadNativeFile(path) != core::NativeReadStatus::Ok)
            state.SkipWithError("the file at the limit did not open");
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenNativeFileAtTheAtomLimit)->Unit(benchmark::kSecond)->Iterations(1);

// As many atoms as a document holds, placed one by one and bonded into rings of
// six, then single moves up to the step limit, every record perceived on its own.
void BM_RestoreJournalAtTheStepLimit(benchmark::State& state)
{
    const auto source = scratchPath("step-limit.journal");
    {
        std::ofstream journal(source, std::ios::binary);
        const core::NativeFileContent rings = ringsAtTheAtomLimit();
        std::uint64_t records = 0;
        for (const core::AtomRecord& atom : rings.atoms) {
            journal << "PLACE_ATOM C " << atom.x << ' ' << atom.y << ' ' << atom.id << '\n';
            ++records;
        }
        for (const core::BondRecord& bond : rings.bonds) {
            journal << "PLACE_BOND " << bond.begin << ' ' << bond.end << ' ' << core::bondTypeName(bond.type)
                    << '\n';
            ++records;
        }
        for (; records < core::kMostJournalSteps; ++records)
            journal << "MOVE_ATOM " << records % core::kMostDocumentAtoms + 1 << " 1 -1\n";
    }
    const bench::RestoredJournal restored =
        bench::timeJournalRestores(state, source, scratchPath("restored.journal"));
    state.counters["atoms"] = static_cast<double>(restored.atoms);
    std::filesystem::remove(source);
}
BENCHMARK(BM_RestoreJournalAtTheStepLimit)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
