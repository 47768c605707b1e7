// Line-by-line reading of a large word file, as the CSV loader does it (twice, with a seek between).
// --short: 1 MB instead of 100, to see that it still runs.
#include "core/File.h"

#include "tests/support/ShortOption.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::size_t g_nFileBytes = 100u * 1000 * 1000;

// About 100 MB of short CRLF rows, written once per run.
const std::string& LargeWordFile()
{
    static const std::string path = [] {
        std::string name = (std::filesystem::temp_directory_path() / "twinflip-bench-words.csv").string();
        std::ofstream out(name, std::ios::binary);
        const std::string row = "apple,\x83\x8a\x83\x93\x83\x53,fruit\r\n";
        for (std::size_t n = 0; n < g_nFileBytes; n += row.size())
            out << row;
        return name;
    }();
    return path;
}

void ReadStringTwice(benchmark::State& state)
{
    const std::string& path = LargeWordFile();
    const auto nBytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        CStdioFile file;
        if (!file.Open(path.c_str(), CStdioFile::modeRead | CStdioFile::typeText)) {
            state.SkipWithError("cannot open the word file");
            break;
        }
        CString line;
        long long nLines = 0;
        for (int pass = 0; pass < 2; ++pass) {
            file.Seek(0, CStdioFile::begin);
            while (file.ReadString(line))
                ++nLines;
        }
        benchmark::DoNotOptimize(nLines);
    }
    state.SetBytesProcessed(state.iterations() * 2 * nBytes);
}

BENCHMARK(ReadStringTwice)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv))
        g_nFileBytes = 1000 * 1000;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(LargeWordFile().c_str());
    return 0;
}
