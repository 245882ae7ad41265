// Formula and masses of a structure of about a thousand atoms, asked after every edit.

#include "bench/drawn_peptide.h"
#include "core/structure_summary.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SummarizeMolecule(benchmark::State& state)
{
    const core::Structure structure = bench::drawnPeptide();
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::summarizeMolecule(structure));
    }
    state.counters["atoms"] = static_cast<double>(structure.atoms.size());
}
BENCHMARK(BM_SummarizeMolecule)->Unit(benchmark::kMillisecond);

}  // namespace
