// The test binary's global operator new: malloc's, with a rule of the test's own that makes an
// allocation fail with std::bad_alloc, as on a machine out of memory. FailingNew.cpp is one of the
// test's sources (SOURCES in twinflip_test_folder), never in a library, so that it is the binary's one
// replacement and always linked.
#pragma once

#include <cstddef>

// Defined by the test: whether the allocation of nSize bytes fails. Asked for every allocation, on
// every thread, from before main on.
bool ShouldFailAllocation(std::size_t nSize) noexcept;
