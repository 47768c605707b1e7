#include "tests/support/FailingNew.h"

#include <cstdlib>
#include <new>

void* operator new(std::size_t nSize)
{
    if (ShouldFailAllocation(nSize))
        throw std::bad_alloc();
    if (void* p = std::malloc(nSize ? nSize : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(nSize);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Everything the operator new above hands out is malloc's, which gcc cannot see once it inlines these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop
