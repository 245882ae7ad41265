// Clean-up layout of a large drawn structure with a stereocentre in every unit,
// next to the bare library layout of the same molecule, at 250 to 2000 atoms. The
// second argument mirrors every n-th unit (0: none), and each mirrored centre
// costs one more labelling of the whole molecule. The third switches the
// structure's shortcuts off (0) to show the plain run beside them. A pasted SMILES
// of the same molecule is laid out beside them too. The clean-up tries flipped
// wedges side by side on several threads, so its figures are wall-clock time and
// the CPU time of the whole process.

#include "bench/drawing_sizes.h"
#include "bench/drawn_peptide.h"
#include "core/layout/bond_count_distances.h"
#include "core/layout/cleanup_layout_job.h"
#include "core/layout/fragmentwise_layout.h"
#include "core/layout/layout_job.h"
#include "core/perception/cip_labels.h"
#include "formats/smiles/smiles_molecule.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void BM_CleanupLayout(benchmark::State& state)
{
    const core::Structure drawn =
        bench::drawnPeptideOfSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t flipped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto job = core::makeCleanupLayoutJob(drawn);
        job->shortcuts = state.range(2) != 0;
        state.ResumeTiming();
        const core::CleanupLayoutResult result =
            core::runCleanupLayoutJob(std::move(*job), core::makeCancellationFlag());
        flipped = result.bondTypes.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["atoms"] = static_cast<double>(drawn.atoms.size());
    state.counters["stereocentres"] = static_cast<double>(core::cipLabels(drawn).atomLabels.size());
    state.counters["flipped"] = static_cast<double>(flipped);
}
BENCHMARK(BM_CleanupLayout)
    ->ArgsProduct({{bench::kDrawingSizes.begin(), bench::kDrawingSizes.end()}, {0, 20}, {1, 0}})
    ->ArgNames({"atoms", "mirrorEvery", "shortcuts"})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_BareCompute2DCoords(benchmark::State& state)
{
    const core::Structure drawn = bench::drawnPeptideOfSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RDKit::RWMol copy(drawn.molecule);
        state.ResumeTiming();
        benchmark::DoNotOptimize(RDDepict::compute2DCoords(copy));
    }
}
BENCHMARK(BM_BareCompute2DCoords)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);

void BM_PastedSmilesLayout(benchmark::State& state)
{
    const std::string smiles =
        RDKit::MolToSmiles(bench::drawnPeptideOfSize(static_cast<int>(state.range(0))).molecule);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<core::LayoutJob> job = formats_smiles::layoutJobFromSmiles(smiles);
        state.ResumeTiming();
        benchmark::DoNotOptimize(core::runLayoutJob(std::move(*job), core::makeCancellationFlag()));
    }
}
BENCHMARK(BM_PastedSmilesLayout)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);

}  // namespace

// Many separate molecules in one drawing, as an import of many records leaves it:
// laid out one fragment at a time, beside the library's layout of the whole, whose
// bond-count table grows with the square of all the atoms (16 MB at 1400 atoms,
// 2 GB at 15,600). The counter gives the bytes that table takes for the whole.
void BM_ManyFragmentsLayout(benchmark::State& state)
{
    std::string smiles = "CN1C(=O)CN=C(c2ccccc2)c2cc(Cl)ccc12";
    for (int k = 1; k < state.range(0); ++k)
        smiles += ".CN1C(=O)CN=C(c2ccccc2)c2cc(Cl)ccc12";
    const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    const bool fragmentwise = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        RDKit::RWMol copy(*molecule);
        state.ResumeTiming();
        if (fragmentwise) {
            core::layOutFragmentwise(copy);
        } else {
            core::rememberBondCountDistances(copy);
            RDDepict::compute2DCoords(copy);
        }
        benchmark::DoNotOptimize(copy);
    }
    const auto atoms = static_cast<double>(molecule->getNumAtoms());
    state.counters["atoms"] = atoms;
    state.counters["wholeTableBytes"] = atoms * atoms * sizeof(double);
}
BENCHMARK(BM_ManyFragmentsLayout)
    ->Args({70, 0})
    ->Args({70, 1})
    ->Args({2000, 1})
    ->ArgNames({"fragments", "fragmentwise"})
    ->Unit(benchmark::kMillisecond);
