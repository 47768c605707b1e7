// The process's peak resident memory so far, for tests that bound what a step may add to it.
#pragma once

#include <sys/resource.h>

inline long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
