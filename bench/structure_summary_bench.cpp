// Formula and masses of structures of 250 to 2000 atoms, asked after every edit.

#include "bench/drawing_sizes.h"
#include "bench/drawn_peptide.h"
#include "core/perception/structure_summary.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SummarizeMolecule(benchmark::State& state)
{
    const core::Structure structure = bench::drawnPeptideOfSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::summarizeMolecule(structure));
    }
    state.counters["atoms"] = static_cast<double>(structure.atoms.size());
}
BENCHMARK(BM_SummarizeMolecule)->Apply(bench::drawingSizes)->Unit(benchmark::kMillisecond);

}  // namespace
