// Building a large structure bond by bond, as a native load, a journal replay and
// every placement of imported structures do: each bond must cost the same however
// many bonds the structure already holds.

#include "core/document/native_file.h"
#include "core/model/structure.h"

#include <benchmark/benchmark.h>

namespace {

// A zigzag chain of carbons: no rings, so perception adds little beside the bonds.
core::NativeFileContent chainContent(std::int64_t atoms)
{
    core::NativeFileContent content;
    for (std::int64_t i = 0; i < atoms; ++i) {
        const auto id = static_cast<core::AtomId>(i + 1);
        content.atoms.push_back({id, "C", i * 60.0, (i % 2) * 35.0, {}});
        if (i > 0)
            content.bonds.push_back({static_cast<core::BondId>(i), id - 1, id, core::BondType::Single});
    }
    return content;
}

void BM_LoadChain(benchmark::State& state)
{
    const core::NativeFileContent content = chainContent(state.range(0));
    for (auto _ : state) {
        core::Structure structure;
        benchmark::DoNotOptimize(structure.loadContent(content));
    }
    state.counters["bonds"] = static_cast<double>(content.bonds.size());
}
BENCHMARK(BM_LoadChain)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
