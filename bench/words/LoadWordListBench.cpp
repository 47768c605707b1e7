// The first load of a word file in a fresh process, as a player meets it: the wall time and peak
// resident memory of a child process that loads the file, beside python3's csv.reader reading the
// same file into a list in the same run, at 10 000, 100 000 and 1 000 000 rows of two short words;
// then the refusal of a 64 MiB file of short lines beside one bare read of it. Prints ratios.
//
//   bench_words [runs]          the table (median of runs, 5 by default, each in a fresh process)
//   bench_words --load PATH     one load (what each measured child does)
#include "words/WordList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double dSeconds = 0;
    double dPeakMiB = 0;
};

// Runs argv to its end with its output thrown away; wall time from spawn to exit and its peak RSS.
Run Measure(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto end = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args[0].c_str());
        std::exit(1);
    }
    return Run{std::chrono::duration<double>(end - start).count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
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
    std::sort(seconds.begin(), seconds.end());
    std::sort(peaks.begin(), peaks.end());
    return Run{seconds[seconds.size() / 2], peaks[peaks.size() / 2]};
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

int LoadOnce(const char* pszPath)
{
    CWordList list;
    try {
        list.LoadWordList(pszPath, 0);
        std::printf("%d entries\n", list.GetCount());
    } catch (const CFileException& e) {
        std::printf("refused: %s\n", e.GetErrorMessage().GetString());
    }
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
    const std::string python = "import csv, sys\nwith open(sys.argv[1], newline='') as f:\n    rows = list(csv.reader(f))\n";

    std::printf("First load in a fresh process, median of %d runs each; python3 csv.reader into a list on the same file\n", nRuns);
    std::printf("%9s %8s | %9s %9s | %9s %9s | %10s %10s | %9s\n", "rows", "file MiB", "ours ms", "ours MiB",
        "python ms", "pyth MiB", "time ratio", "peak ratio", "B/row");
    const Run idle = Median({self, "--load", "/nonexistent"}, nRuns);
    std::vector<Run> ours;
    for (long nRows : {10'000L, 100'000L, 1'000'000L}) {
        const std::string strPath = WriteFile(dir, "words-" + std::to_string(nRows) + ".csv", nRows, true);
        // One untimed load and read, so that every measured run finds the file in the page cache.
        Measure({self, "--read", strPath});
        const Run load = Median({self, "--load", strPath}, nRuns);
        const Run csv = Median({"python3", "-c", python, strPath}, nRuns);
        ours.push_back(load);
        std::printf("%9ld %8.1f | %9.1f %9.1f | %9.1f %9.1f | %10.3f %10.3f | %9.1f\n", nRows,
            static_cast<double>(std::filesystem::file_size(strPath)) / (1 << 20), load.dSeconds * 1e3, load.dPeakMiB,
            csv.dSeconds * 1e3, csv.dPeakMiB, load.dSeconds / csv.dSeconds, load.dPeakMiB / csv.dPeakMiB,
            (load.dPeakMiB - idle.dPeakMiB) * (1 << 20) / static_cast<double>(nRows));
    }
    std::printf("a process that loads nothing: %.1f ms, %.1f MiB (B/row is the peak above it)\n", idle.dSeconds * 1e3,
        idle.dPeakMiB);
    for (std::size_t i = 0; i + 1 < ours.size(); ++i) {
        std::printf("10x rows: %.2fx time, %.2fx peak, %.2fx peak above the idle process (linear when at most 11x)\n",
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

    std::error_code error;
    std::filesystem::remove_all(dir, error);
    return 0;
}
