// How lookup by index scales: a whole-list scan with GetAt should cost the same per element at any length.
#include "core/LockedList.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void GetAtScan(benchmark::State& state)
{
    const int nCount = static_cast<int>(state.range(0));
    CLockedList<int> list;
    for (int i = 0; i < nCount; ++i)
        list.Add(std::make_unique<int>(i).release());
    for (auto _ : state) {
        long long nSum = 0;
        for (int i = 0; i < list.GetCount(); ++i)
            nSum += *list.GetAt(i);
        benchmark::DoNotOptimize(nSum);
    }
    state.SetItemsProcessed(state.iterations() * nCount);
    state.counters["per_element"] = benchmark::Counter(static_cast<double>(state.iterations()) * nCount,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    list.RemoveAll();
}

BENCHMARK(GetAtScan)->Arg(10)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
