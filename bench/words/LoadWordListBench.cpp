// The first load of a word file in a fresh process, as a player meets it: from the spawn to the moment
// the loaded list is usable (the teardown at exit is no part of it), and the peak resident memory,
// beside one bare read of the same file into memory and Python's csv.reader (/usr/bin/python3)
// reading it into a list, in the same run: 10 000, 100 000 and 1 000 000 rows of two short words, and
// 1 000 000 rows that fill 64 MiB; then the refusal of a 64 MiB file of 33 M short lines and the load
// of a KVTML file of just under 64 MiB, each beside one bare read of it. Prints ratios.
//
//   bench_words [runs]          the table (median of runs, 5 by default, each in a fresh process)
//   bench_words --short         one run of each, to see that the benchmark still runs
//   bench_words --load PATH     one load (what each measured child does); --read PATH, one bare read;
//                               --read-prefaulted PATH, one bare read into pages mapped first
// TWINFLIP_BASELINE=path/to/an/older/bench_words (this source built on older code) adds its loads,
// measured in the same run.
#include "words/WordList.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/ShortOption.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The anchor by its path: whatever python3 comes first on PATH may be a version manager's shim.
constexpr const char* kPython = "/usr/bin/python3";
constexpr double kMiB = 1024.0 * 1024.0;

struct Run {
    double dSeconds = 0;
    double dPeakMiB = 0;
};

// CLOCK_MONOTONIC, the clock that steady_clock and Python's time.monotonic_ns read in every process.
long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// Runs argv to its end. The time is from the spawn to the "usable NS" line the child prints the moment
// its data is ready, on the clock every process shares; the peak is the VmHWM line it prints after.
// (The rusage of a spawned child would count its parent's pages from before the exec.)
Run Measure(const std::vector<std::string>& args)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        std::exit(1);
    const long long nStart = MonotonicNs();
    std::optional<xsession::CChildProcess> child;
    try {
        child.emplace(args, std::vector<std::string>{}, fds[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(1);
    }
    ::close(fds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    const std::optional<int> status = child->WaitForExit(std::chrono::minutes(5));
    const std::size_t nHwm = output.find("VmHWM:");
    const std::size_t nUsable = output.find("usable ");
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || nHwm == std::string::npos
        || nUsable == std::string::npos) {
        std::fprintf(stderr, "%s failed: %s\n", args[0].c_str(), output.c_str());
        std::exit(1);
    }
    const long long nUsableNs = std::strtoll(output.c_str() + nUsable + 7, nullptr, 10);
    const double dKiB = std::strtod(output.c_str() + nHwm + 6, nullptr);
    return Run{static_cast<double>(nUsableNs - nStart) / 1e9, dKiB / 1024.0};
}

// The child's own peak, as the kernel counts it for its program.
void PrintPeak()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            std::printf("%s\n", line.c_str());
    }
}

// The median of each figure over nRuns fresh processes.
Run Median(const std::vector<std::string>& args, int nRuns)
{
    std::vector<double> seconds;
    std::vector<double> peaks;
    for (int i = 0; i < nRuns; ++i) {
        const Run run = Measure(args);
        seconds.push_back(run.dSeconds);
        peaks.push_back(run.dPeakMiB);
    }
    return Run{xsession::Median(seconds), xsession::Median(peaks)};
}

// nRows lines of two words; with nLineBytes, the second word padded so that each line is that long.
std::string WriteWords(const std::filesystem::path& dir, const std::string& strName, long nRows, std::size_t nLineBytes = 0)
{
    const std::string strPath = (dir / strName).string();
    std::ofstream out(strPath, std::ios::binary);
    for (long i = 0; i < nRows; ++i) {
        const std::string strFirst = "cat" + std::to_string(i % 1000);
        std::string strSecond = "neko" + std::to_string(i % 997);
        if (nLineBytes > strFirst.size() + strSecond.size() + 2)
            strSecond.insert(4, nLineBytes - strFirst.size() - strSecond.size() - 2, 'o');
        out << strFirst << ',' << strSecond << '\n';
    }
    return strPath;
}

// A KVTML file of just under 64 MiB, as pretty-printed as a vocabulary trainer saves it; its entries.
long WriteKvtml(const std::string& strPath)
{
    constexpr std::size_t kLimit = 64U << 20;
    const std::string strHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" "
                                "\"http://edu.kde.org/kvtml/kvtml2.dtd\">\n<kvtml version=\"2.0\">\n  <identifiers>\n"
                                "    <identifier id=\"0\"><name>English</name></identifier>\n"
                                "    <identifier id=\"1\"><name>Japanese</name></identifier>\n  </identifiers>\n  <entries>\n";
    const std::string strTail = "  </entries>\n</kvtml>\n";
    std::string text = strHead;
    long nEntries = 0;
    for (;; ++nEntries) {
        const std::string n = std::to_string(nEntries);
        const std::string strEntry = "    <entry id=\"" + n + "\">\n      <translation id=\"0\">\n        <text>cat" + n
            + "</text>\n      </translation>\n      <translation id=\"1\">\n        <text>\xE7\x8C\xAB" + n
            + "</text>\n        <grade><currentgrade>1</currentgrade></grade>\n      </translation>\n    </entry>\n";
        if (text.size() + strEntry.size() + strTail.size() > kLimit)
            break;
        text += strEntry;
    }
    text += strTail;
    std::ofstream(strPath, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return nEntries;
}

int LoadOnce(const char* pszPath)
{
    // On the heap, so that its teardown can come after the figures.
    auto pList = std::make_unique<CWordList>();
    try {
        pList->LoadWordList(pszPath, 0);
        std::printf("usable %lld\n%d entries\n", MonotonicNs(), pList->GetCount());
    } catch (const CFileException& e) {
        std::printf("usable %lld\nrefused: %s\n", MonotonicNs(), e.GetErrorMessage().GetString());
    }
    PrintPeak();
    return 0;
}

// The floor: the file's bytes in memory, one read into a buffer that nothing zeroes first; with
// bPrefault, its pages mapped first in one call, as the load maps its own.
int ReadOnce(const char* pszPath, bool bPrefault)
{
    const int fd = ::open(pszPath, O_RDONLY);
    const auto nSize = static_cast<std::size_t>(std::filesystem::file_size(pszPath));
    std::unique_ptr<char[]> pBytes(new char[nSize]);
    if (bPrefault)
        PrefaultForWriting(pBytes.get(), nSize);
    const ssize_t n = ::read(fd, pBytes.get(), nSize);
    ::close(fd);
    std::printf("usable %lld\n%zd bytes\n", MonotonicNs(), n);
    PrintPeak();
    return n < 0;
}

struct Row {
    const char* pszName;
    std::string strPath;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0)
        return LoadOnce(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return ReadOnce(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "--read-prefaulted") == 0)
        return ReadOnce(argv[2], true);
    const bool bShort = TakeShortOption(argc, argv);
    const int nRuns = bShort ? 1 : argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::string strTemplate = (std::filesystem::temp_directory_path() / "twinflip-bench-XXXXXX").string();
    if (!::mkdtemp(strTemplate.data()))
        return 1;
    const std::filesystem::path dir = strTemplate;
    const std::string python = "import csv, sys, time\nwith open(sys.argv[1], newline='') as f:\n    rows = list(csv.reader(f))\n"
                               "print('usable', time.monotonic_ns())\n"
                               "print(next(l for l in open('/proc/self/status') if l.startswith('VmHWM:')))\n";
    const std::string pythonIdle = "import time\nprint('usable', time.monotonic_ns())\n"
                                   "print(next(l for l in open('/proc/self/status') if l.startswith('VmHWM:')))\n";

    const std::string strEmpty = WriteWords(dir, "empty.csv", 0);
    const Run idle = Median({self, "--load", strEmpty}, nRuns);
    const Run pythonStart = Median({kPython, "-c", pythonIdle}, nRuns);
    const std::optional<std::string> version = xsession::RunTool({kPython, "--version"}, {});
    std::printf("First load in a fresh process, spawn to a usable list, median of %d runs each\n", nRuns);
    std::printf("anchor check: %s (%s), start-up to its first line %.1f ms, %.1f MiB; ours loading an empty file "
                "%.1f ms, %.1f MiB (the baseline)\n", kPython, version ? version->substr(0, version->find('\n')).c_str() : "no version",
        pythonStart.dSeconds * 1e3, pythonStart.dPeakMiB, idle.dSeconds * 1e3, idle.dPeakMiB);
    std::printf("goal: at most 3x the bare read; a peak of at most 2.5x the file plus the baseline\n");
    std::printf("%-24s %8s | %8s %8s | %8s %8s %8s | %8s %8s | %7s %7s %7s | %9s %6s\n", "file", "MiB", "ours ms",
        "ours MiB", "read ms", "read MiB", "pre ms", "py ms", "py MiB", "x read", "x pre", "x py", "peak-base", "x file");
    std::vector<Row> rows;
    for (long nRows : {10'000L, 100'000L, 1'000'000L})
        rows.push_back({nRows == 10'000 ? "10 000 rows" : nRows == 100'000 ? "100 000 rows" : "1 000 000 rows",
            WriteWords(dir, "words-" + std::to_string(nRows) + ".csv", nRows)});
    // 67 bytes a line: a million rows just under the 64 MiB a word file may hold.
    rows.push_back({"1 000 000 rows, 64 MiB", WriteWords(dir, "words-64.csv", 1'000'000, 67)});
    const char* pszBaseline = std::getenv("TWINFLIP_BASELINE");
    std::vector<Run> ours;
    for (const Row& row : rows) {
        // One untimed read, so that every measured run finds the file in the page cache.
        Measure({self, "--read", row.strPath});
        const Run load = Median({self, "--load", row.strPath}, nRuns);
        const Run bare = Median({self, "--read", row.strPath}, nRuns);
        const Run prefaulted = Median({self, "--read-prefaulted", row.strPath}, nRuns);
        const Run csv = Median({kPython, "-c", python, row.strPath}, nRuns);
        ours.push_back(load);
        const double dFileMiB = static_cast<double>(std::filesystem::file_size(row.strPath)) / kMiB;
        std::printf("%-24s %8.1f | %8.1f %8.1f | %8.1f %8.1f %8.1f | %8.1f %8.1f | %7.2f %7.2f %7.3f | %9.1f %6.2f\n",
            row.pszName, dFileMiB, load.dSeconds * 1e3, load.dPeakMiB, bare.dSeconds * 1e3, bare.dPeakMiB,
            prefaulted.dSeconds * 1e3, csv.dSeconds * 1e3, csv.dPeakMiB, load.dSeconds / bare.dSeconds,
            load.dSeconds / prefaulted.dSeconds, load.dSeconds / csv.dSeconds, load.dPeakMiB - idle.dPeakMiB,
            (load.dPeakMiB - idle.dPeakMiB) / dFileMiB);
        if (pszBaseline) {
            const Run older = Median({pszBaseline, "--load", row.strPath}, nRuns);
            std::printf("%-24s %8s | %8.1f %8.1f | the baseline's load: %.2fx the bare read, %.2fx this build's time, "
                        "%.2fx its peak\n", "  baseline", "", older.dSeconds * 1e3, older.dPeakMiB,
                older.dSeconds / bare.dSeconds, older.dSeconds / load.dSeconds, older.dPeakMiB / load.dPeakMiB);
        }
    }
    std::printf("an entry is %zu bytes\n", sizeof(CWordEntry));
    for (std::size_t i = 0; i + 2 < ours.size(); ++i) {
        std::printf("10x rows: %.2fx time, %.2fx peak above the empty load (linear when at most 11x)\n",
            ours[i + 1].dSeconds / ours[i].dSeconds, (ours[i + 1].dPeakMiB - idle.dPeakMiB) / (ours[i].dPeakMiB - idle.dPeakMiB));
    }

    // 64 MiB of 2-byte lines: 33 554 432 rows, refused after one read.
    const std::string strRefused = (dir / "refused.csv").string();
    std::ofstream(strRefused, std::ios::binary) << [] {
        std::string text;
        for (long i = 0; i < 32L << 20; ++i)
            text += "a\n";
        return text;
    }();
    Measure({self, "--read", strRefused});
    const Run refusal = Median({self, "--load", strRefused}, nRuns);
    const Run bare = Median({self, "--read", strRefused}, nRuns);
    std::printf("64 MiB of short lines, refused: %.1f ms, %.1f MiB; one bare read of it: %.1f ms, %.1f MiB; "
                "ratio %.2fx time, %.2fx peak\n", refusal.dSeconds * 1e3, refusal.dPeakMiB, bare.dSeconds * 1e3,
        bare.dPeakMiB, refusal.dSeconds / bare.dSeconds, refusal.dPeakMiB / bare.dPeakMiB);

    const std::string strKvtml = (dir / "words.kvtml").string();
    const long nKvtmlEntries = WriteKvtml(strKvtml);
    Measure({self, "--read", strKvtml});
    const Run kvtml = Median({self, "--load", strKvtml}, nRuns);
    const Run kvtmlRead = Median({self, "--read", strKvtml}, nRuns);
    std::printf("a KVTML file of %.1f MiB, %ld entries, loaded: %.1f ms, %.1f MiB; one bare read of it: %.1f ms, %.1f MiB; "
                "ratio %.2fx time, %.2fx peak\n", static_cast<double>(std::filesystem::file_size(strKvtml)) / (1 << 20),
        nKvtmlEntries, kvtml.dSeconds * 1e3, kvtml.dPeakMiB, kvtmlRead.dSeconds * 1e3, kvtmlRead.dPeakMiB,
        kvtml.dSeconds / kvtmlRead.dSeconds, kvtml.dPeakMiB / kvtmlRead.dPeakMiB);

    std::error_code error;
    std::filesystem::remove_all(dir, error);
    return 0;
}
