// Reading ChemDraw XML files full of abbreviations. Each abbreviation looks for the
// bonds that reach it; the time to read a file must grow with its size, not with
// the number of abbreviations times the number of bonds.

#include "formats/cdxml/cdxml_reader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One fragment of two carbons joined by `count` bonds, beside `count` abbreviations
// that stand for nothing: every abbreviation is resolved against every bond the
// fragment holds before the build refuses the repeated bond.
std::string manyAbbreviations(int count)
{
    std::string text = "<CDXML><page><fragment><n id=\"1\" p=\"0 0\"/><n id=\"2\" p=\"14 0\"/>";
    for (int i = 0; i < count; ++i) {
        text += "<n id=\"" + std::to_string(1000 + i) + "\" NodeType=\"Nickname\"><fragment/></n>";
        text += "<b B=\"1\" E=\"2\"/>";
    }
    return text + "</fragment></page></CDXML>";
}

void BM_CdxmlManyAbbreviations(benchmark::State& state)
{
    const std::string text = manyAbbreviations(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(formats_cdxml::readCdxml(text));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CdxmlManyAbbreviations)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
