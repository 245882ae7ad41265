#pragma once

// The drawing sizes every edit, query and layout benchmark reports, so the growth
// with size shows next to each floor.

#include <benchmark/benchmark.h>

#include <array>

namespace bench {

inline constexpr std::array<int, 4> kDrawingSizes{250, 500, 1000, 2000};

inline void drawingSizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int atoms : kDrawingSizes)
        benchmark->Arg(atoms);
}

}  // namespace bench
