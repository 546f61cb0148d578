/*
 * Times formatDouble and round2 with one fixed input each; DoNotOptimize keeps the compiler from
 * dropping the unused results.
 */
#include "common/comman.h"
#include "common/money.h"

#include <benchmark/benchmark.h>

static void BM_FormatDouble(benchmark::State &state)
{
    double v = 1234.565;
    for (auto _ : state)
        benchmark::DoNotOptimize(Comman::formatDouble(v));
}
BENCHMARK(BM_FormatDouble);

static void BM_Round2(benchmark::State &state)
{
    double v = 99.995;
    for (auto _ : state)
        benchmark::DoNotOptimize(round2(v));
}
BENCHMARK(BM_Round2);
