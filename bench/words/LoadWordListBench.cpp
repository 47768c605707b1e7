// Loading word files of 10 000 to 1 000 000 rows: time and peak heap per size, how time grows with
// rows, and the same largest file read by python3's csv.reader for comparison.
#include "words/WordList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<long long> g_nLiveBytes{0};
std::atomic<long long> g_nPeakBytes{0};

void CountAllocation(void* p)
{
    const long long nLive = g_nLiveBytes += static_cast<long long>(malloc_usable_size(p));
    long long nPeak = g_nPeakBytes.load();
    while (nLive > nPeak && !g_nPeakBytes.compare_exchange_weak(nPeak, nLive)) {
    }
}

void* CountedNew(std::size_t nSize)
{
    void* p = std::malloc(nSize ? nSize : 1);
    if (!p)
        throw std::bad_alloc();
    CountAllocation(p);
    return p;
}

void CountedDelete(void* p) noexcept
{
    if (!p)
        return;
    g_nLiveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
} // namespace

// Every allocation of the process is counted, so that a load's peak heap can be read off exactly.
void* operator new(std::size_t nSize) { return CountedNew(nSize); }
void* operator new[](std::size_t nSize) { return CountedNew(nSize); }
void operator delete(void* p) noexcept { CountedDelete(p); }
void operator delete[](void* p) noexcept { CountedDelete(p); }
void operator delete(void* p, std::size_t) noexcept { CountedDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedDelete(p); }

namespace {
const std::filesystem::path& BenchDir()
{
    static const std::filesystem::path dir = [] {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "twinflip-bench-XXXXXX").string();
        if (!::mkdtemp(strTemplate.data()))
            std::abort();
        return std::filesystem::path(strTemplate);
    }();
    return dir;
}

// A file of nRows lines of two short words, made once per size.
std::string WordFile(long nRows)
{
    const std::filesystem::path path = BenchDir() / ("words-" + std::to_string(nRows) + ".csv");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (long i = 0; i < nRows; ++i)
            out << "cat" << i % 1000 << ",neko" << i % 997 << '\n';
    }
    return path.string();
}

std::map<long, double> g_secondsByRows;

void BM_LoadWordList(benchmark::State& state)
{
    const long nRows = state.range(0);
    const std::string strPath = WordFile(nRows);
    double dBest = 1e300;
    long long nPeakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pList = std::make_unique<CWordList>();
        const long long nBase = g_nLiveBytes.load();
        g_nPeakBytes = nBase;
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();

        pList->LoadWordList(CString(strPath), 0);

        state.PauseTiming();
        dBest = std::min(dBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        nPeakGrowth = std::max(nPeakGrowth, g_nPeakBytes.load() - nBase);
        if (pList->GetCount() != nRows)
            state.SkipWithError("wrong number of entries");
        pList.reset();
        state.ResumeTiming();
    }
    g_secondsByRows[nRows] = dBest;
    state.counters["rows"] = static_cast<double>(nRows);
    state.counters["peak_heap_MB"] = static_cast<double>(nPeakGrowth) / (1024.0 * 1024.0);
    state.counters["heap_bytes_per_row"] = static_cast<double>(nPeakGrowth) / static_cast<double>(nRows);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(strPath)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadWordList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Best of five runs of python3's csv.reader reading the whole file into a list, timed inside python.
double PythonCsvSeconds(const std::string& strPath)
{
    const std::string strCommand = "python3 -c '"
        "import csv, sys, time\n"
        "best = 1e300\n"
        "for _ in range(5):\n"
        "    start = time.perf_counter()\n"
        "    with open(sys.argv[1], newline=\"\") as f:\n"
        "        rows = list(csv.reader(f))\n"
        "    best = min(best, time.perf_counter() - start)\n"
        "    del rows\n"
        "print(best)' " + strPath;
    FILE* pipe = ::popen(strCommand.c_str(), "r");
    if (!pipe)
        return -1;
    double dSeconds = -1;
    if (std::fscanf(pipe, "%lf", &dSeconds) != 1)
        dSeconds = -1;
    ::pclose(pipe);
    return dSeconds;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nGrowth with rows (best times; linear when 10x rows takes at most 12x time):\n");
    for (auto it = g_secondsByRows.begin(); it != g_secondsByRows.end() && std::next(it) != g_secondsByRows.end(); ++it) {
        const auto next = std::next(it);
        const double dRatio = next->second / it->second;
        std::printf("  %ld -> %ld rows: %.3f ms -> %.3f ms, ratio %.2f %s\n", it->first, next->first,
            it->second * 1e3, next->second * 1e3, dRatio, dRatio <= 12.0 ? "(linear)" : "(NOT linear)");
    }
    if (g_secondsByRows.count(1000000)) {
        const double dOurs = g_secondsByRows[1000000];
        const double dPython = PythonCsvSeconds(WordFile(1000000));
        if (dPython > 0)
            std::printf("1000000 rows: LoadWordList %.1f ms, python3 csv.reader into a list %.1f ms: "
                        "python takes %.2fx our time %s\n", dOurs * 1e3, dPython * 1e3, dPython / dOurs,
                dOurs < dPython ? "(we are faster)" : "(we are SLOWER)");
        else
            std::printf("python3 could not be run for the comparison\n");
    }
    std::error_code error;
    std::filesystem::remove_all(BenchDir(), error);
    return 0;
}
