// Opening a native file and restoring a journal at the document limits: the
// limits are set so that each stays within ten seconds (and a gigabyte, which a
// process of its own shows) for the costliest shape, a single fused aromatic sheet,
// beside the floor of the library sanitising the same molecule.

#include "capped_journal_session.h"
#include "core/document/document.h"
#include "core/document/document_limits.h"
#include "core/document/native_file.h"
#include "core/model/scene_units.h"
#include "core/model/structure.h"
#include "core/model/text_fields.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr double kBondLength = core::kSceneBondLength;
constexpr std::uint64_t kRingSize = 6;
constexpr std::uint64_t kRingsPerRow = 500;

std::filesystem::path scratchPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("tessaform-bench-" + name);
}

void addBond(core::NativeFileContent& content, core::AtomId begin, core::AtomId end, core::BondType type)
{
    content.bonds.push_back({content.bonds.size() + 1, begin, end, type});
}

// Rings of six drawn Kekulé, so that perception finds every one aromatic.
core::NativeFileContent separateRings(std::uint64_t atoms)
{
    core::NativeFileContent content;
    for (core::AtomId id = 1; id <= atoms - atoms % kRingSize; ++id) {
        const std::uint64_t ring = (id - 1) / kRingSize;
        const std::uint64_t place = (id - 1) % kRingSize;
        const double angle = static_cast<double>(place) * 3.14159265358979 / 3.0;
        const double cx = static_cast<double>(ring % kRingsPerRow) * 4.0 * kBondLength;
        const double cy = static_cast<double>(ring / kRingsPerRow) * 4.0 * kBondLength;
        content.atoms.push_back(
            {id, "C", cx + kBondLength * std::cos(angle), cy + kBondLength * std::sin(angle), {}});
        if (place > 0)
            addBond(content, id - 1, id, place % 2 == 0 ? core::BondType::Double : core::BondType::Single);
        if (place == kRingSize - 1)
            addBond(content, id - place, id, core::BondType::Double);
    }
    return content;
}

// One sheet of fused rings of six (a graphene flake), drawn Kekulé: rows of atoms
// joined in zigzags, every other pair of a row bonded double, and each atom bonded
// up or down to the next row by single bonds. Perception finds one aromatic ring
// system of all the atoms, the costliest shape for it.
core::NativeFileContent fusedSheet(std::uint64_t atoms)
{
    std::uint64_t width = 2;
    while ((width + 2) * (width + 2) <= 2 * atoms)
        width += 2;
    const std::uint64_t rows = atoms / width;
    const double across = kBondLength * std::sqrt(3.0) / 2.0;
    const auto idOf = [width](std::uint64_t column, std::uint64_t row) { return row * width + column + 1; };
    core::NativeFileContent content;
    for (std::uint64_t row = 0; row < rows; ++row) {
        for (std::uint64_t column = 0; column < width; ++column) {
            const bool bondsUp = (row + column) % 2 == 0;
            const double y = 1.5 * kBondLength * static_cast<double>(row) - (bondsUp ? 0.0 : 0.5 * kBondLength);
            content.atoms.push_back({idOf(column, row), "C", across * static_cast<double>(column), y, {}});
            if (column > 0)
                addBond(content, idOf(column - 1, row), idOf(column, row),
                        column % 2 == 1 ? core::BondType::Double : core::BondType::Single);
            if (!bondsUp && row > 0)
                addBond(content, idOf(column, row - 1), idOf(column, row), core::BondType::Single);
        }
    }
    return content;
}

using Shape = std::function<core::NativeFileContent(std::uint64_t)>;

const Shape& shapeOf(const benchmark::State& state)
{
    static const Shape shapes[] = {separateRings, fusedSheet};
    return shapes[state.range(0)];
}

void shapesAtTheAtomLimit(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"fused", "atoms"});
    for (const int fused : {0, 1})
        benchmark->Args({fused, static_cast<std::int64_t>(core::kMostDocumentAtoms)});
}

void BM_OpenNativeFileAtTheAtomLimit(benchmark::State& state)
{
    const auto path = scratchPath("atom-limit.tsfm");
    core::writeNativeFile(path, shapeOf(state)(static_cast<std::uint64_t>(state.range(1))));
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
BENCHMARK(BM_OpenNativeFileAtTheAtomLimit)->Apply(shapesAtTheAtomLimit)->Unit(benchmark::kSecond)->Iterations(1);

// The floor: the library builds the same molecule and sanitises it, which finds
// its rings and their aromaticity once.
void BM_FloorLibrarySanitizesAtTheAtomLimit(benchmark::State& state)
{
    const core::NativeFileContent content = shapeOf(state)(static_cast<std::uint64_t>(state.range(1)));
    for (auto _ : state) {
        RDKit::RWMol molecule;
        for (std::size_t i = 0; i < content.atoms.size(); ++i)
            molecule.addAtom(new RDKit::Atom(6), true, true);
        for (const core::BondRecord& bond : content.bonds)
            molecule.addBond(static_cast<unsigned>(bond.begin - 1), static_cast<unsigned>(bond.end - 1),
                             core::libraryBondType(bond.type));
        RDKit::MolOps::sanitizeMol(molecule);
        benchmark::DoNotOptimize(molecule.getNumAtoms());
    }
}
BENCHMARK(BM_FloorLibrarySanitizesAtTheAtomLimit)
    ->Apply(shapesAtTheAtomLimit)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// As many atoms as a document holds, placed one by one and bonded into rings of
// six, then single moves up to the step limit, every record perceived on its own.
void BM_RestoreJournalAtTheStepLimit(benchmark::State& state)
{
    const auto source = scratchPath("step-limit.journal");
    const core::NativeFileContent rings = separateRings(core::kMostDocumentAtoms);
    {
        std::ofstream journal(source, std::ios::binary);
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
            journal << "MOVE_ATOM " << records % rings.atoms.size() + 1 << " 1 -1\n";
    }
    const bench::RestoredJournal restored =
        bench::timeJournalRestores(state, source, scratchPath("restored.journal"));
    state.counters["atoms"] = static_cast<double>(restored.atoms);
    std::filesystem::remove(source);
}
BENCHMARK(BM_RestoreJournalAtTheStepLimit)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
