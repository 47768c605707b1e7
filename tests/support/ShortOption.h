// The benchmarks' --short: one round of each figure, so that the release test run sees each benchmark
// still start and finish; no figure of such a run means anything.
#pragma once

#include <cstring>

// True when the first argument is --short, which is then taken out of the arguments, so that what
// follows (Google Benchmark's own flags) reads them as if it had never been there.
inline bool TakeShortOption(int& argc, char**& argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--short") != 0)
        return false;
    argv[1] = argv[0];
    --argc;
    ++argv;
    return true;
}
