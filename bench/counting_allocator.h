#pragma once
// A counting replacement of the global allocator (malloc-backed), for benchmarks that report heap
// allocations. Include it in exactly one source file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {
inline std::atomic<long> g_allocations{0};
// Allocations made so far by the program.
inline long Count() { return g_allocations.load(std::memory_order_relaxed); }
} // namespace benchalloc

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    benchalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
