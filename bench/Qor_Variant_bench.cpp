#include <benchmark/benchmark.h>

#include <string>

#include "ObjectModel/Qor_Variant.h"

// Inline values (bools, integers) should cost no heap allocation; texts one per copy.
static void BM_VariantIntCopyCompare(benchmark::State& state) {
    const Qor_Variant source(42);
    for (auto _ : state) {
        Qor_Variant copy(source);
        benchmark::DoNotOptimize(copy == source);
    }
}
BENCHMARK(BM_VariantIntCopyCompare);

static void BM_VariantTextCopyCompare(benchmark::State& state) {
    const Qor_Variant source(std::string("a setting value"));
    for (auto _ : state) {
        Qor_Variant copy(source);
        benchmark::DoNotOptimize(copy == source);
    }
}
BENCHMARK(BM_VariantTextCopyCompare);

static void BM_VariantIntToString(benchmark::State& state) {
    const Qor_Variant source(123456);
    for (auto _ : state) benchmark::DoNotOptimize(source.toString());
}
BENCHMARK(BM_VariantIntToString);

static void BM_VariantStringToInt(benchmark::State& state) {
    const Qor_Variant source(std::string("123456"));
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(source.toInt(&ok));
    }
}
BENCHMARK(BM_VariantStringToInt);
