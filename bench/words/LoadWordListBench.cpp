// The first load of a word file in a fresh process, as a player meets it: the wall time and peak
// resident memory of a child process that loads the file, beside python3's csv.reader reading the
// same file into a list in the same run, at 10 000, 100 000 and 1 000 000 rows of two short words;
// then the refusal of a 64 MiB file of short lines and the load of a KVTML file of just under 64 MiB,
// each beside one bare read of it. Prints ratios.
//
//   bench_words [runs]          the table (median of runs, 5 by default, each in a fresh process)
//   bench_words --load PATH     one load (what each measured child does)
#include "words/WordList.h"

#include "tests/support/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double dSeconds = 0;
    double dPeakMiB = 0;
};

// Runs argv to its end; wall time from spawn to exit, and the peak resident memory that the child
// prints as its VmHWM line. (The rusage of a spawned child would count its parent's pages from before
// the exec.)
Run Measure(const std::vector<std::string>& args)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        std::exit(1);
    const auto start = Clock::now();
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
    // The end of its output is its exit: the reaping below polls, which is no part of the load.
    const auto end = Clock::now();
    ::close(fds[0]);
    const std::optional<int> status = child->WaitForExit(std::chrono::minutes(5));
    const std::size_t nHwm = output.find("VmHWM:");
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || nHwm == std::string::npos) {
        std::fprintf(stderr, "%s failed: %s\n", args[0].c_str(), output.c_str());
        std::exit(1);
    }
    const double dKiB = std::strtod(output.c_str() + nHwm + 6, nullptr);
    return Run{std::chrono::duration<double>(end - start).count(), dKiB / 1024.0};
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

std::string WriteFile(const std::filesystem::path& dir, const std::string& strName, long nRows, bool bWords)
{
    const std::string strPath = (dir / strName).string();
    std::ofstream out(strPath, std::ios::binary);
    for (long i = 0; i < nRows; ++i) {
        if (bWords)
            out << "cat" << i % 1000 << ",neko" << i % 997 << '\n';
        else
            out << "a\n";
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
    CWordList list;
    try {
        list.LoadWordList(pszPath, 0);
        std::printf("%d entries\n", list.GetCount());
    } catch (const CFileException& e) {
        std::printf("refused: %s\n", e.GetErrorMessage().GetString());
    }
    PrintPeak();
    return 0;
}

// The floor: the file's bytes in memory, one read.
int ReadOnce(const char* pszPath)
{
    const int fd = ::open(pszPath, O_RDONLY);
    std::vector<char> bytes(static_cast<std::size_t>(std::filesystem::file_size(pszPath)));
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    std::printf("%zd bytes\n", n);
    PrintPeak();
    return n < 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0)
        return LoadOnce(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return ReadOnce(argv[2]);
    const int nRuns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::string strTemplate = (std::filesystem::temp_directory_path() / "twinflip-bench-XXXXXX").string();
    if (!::mkdtemp(strTemplate.data()))
        return 1;
    const std::filesystem::path dir = strTemplate;
    const std::string python = "import csv, sys\nwith open(sys.argv[1], newline='') as f:\n    rows = list(csv.reader(f))\n"
                               "print(next(l for l in open('/proc/self/status') if l.startswith('VmHWM:')))\n";

    std::printf("First load in a fresh process, median of %d runs each; python3 csv.reader into a list on the same file\n", nRuns);
    std::printf("%9s %8s | %9s %9s | %9s %9s | %10s %10s | %9s\n", "rows", "file MiB", "ours ms", "ours MiB",
        "python ms", "pyth MiB", "time ratio", "peak ratio", "B/row");
    const std::string strEmpty = WriteFile(dir, "empty.csv", 0, true);
    const Run idle = Median({self, "--load", strEmpty}, nRuns);
    std::vector<Run> ours;
    double dTextPerRow = 0;
    for (long nRows : {10'000L, 100'000L, 1'000'000L}) {
        const std::string strPath = WriteFile(dir, "words-" + std::to_string(nRows) + ".csv", nRows, true);
        // One untimed load and read, so that every measured run finds the file in the page cache.
        Measure({self, "--read", strPath});
        const Run load = Median({self, "--load", strPath}, nRuns);
        const Run csv = Median({"python3", "-c", python, strPath}, nRuns);
        ours.push_back(load);
        dTextPerRow = static_cast<double>(std::filesystem::file_size(strPath)) / static_cast<double>(nRows);
        std::printf("%9ld %8.1f | %9.1f %9.1f | %9.1f %9.1f | %10.3f %10.3f | %9.1f\n", nRows,
            static_cast<double>(std::filesystem::file_size(strPath)) / (1 << 20), load.dSeconds * 1e3, load.dPeakMiB,
            csv.dSeconds * 1e3, csv.dPeakMiB, load.dSeconds / csv.dSeconds, load.dPeakMiB / csv.dPeakMiB,
            (load.dPeakMiB - idle.dPeakMiB) * (1 << 20) / static_cast<double>(nRows));
    }
    std::printf("a process that loads an empty file: %.1f ms, %.1f MiB (B/row is the peak above it)\n",
        idle.dSeconds * 1e3, idle.dPeakMiB);
    std::printf("a row's bytes at 1 000 000 rows: %.1f of the file's text, kept once; %zu of its entry\n", dTextPerRow,
        sizeof(CWordEntry));
    for (std::size_t i = 0; i + 1 < ours.size(); ++i) {
        std::printf("10x rows: %.2fx time, %.2fx peak, %.2fx peak above the empty load (linear when at most 11x)\n",
            ours[i + 1].dSeconds / ours[i].dSeconds, ours[i + 1].dPeakMiB / ours[i].dPeakMiB,
            (ours[i + 1].dPeakMiB - idle.dPeakMiB) / (ours[i].dPeakMiB - idle.dPeakMiB));
    }

    // 64 MiB of 2-byte lines: 33 554 432 rows, refused after one read.
    const std::string strRefused = WriteFile(dir, "refused.csv", 32L << 20, false);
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
