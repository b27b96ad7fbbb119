// Counts heap allocations for a benchmark program: include it in exactly one source file of the program
// (it replaces the global operator new and delete). Allocations are counted while `countAllocations` is set.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> allocationCount{0};
inline bool countAllocations = true;

// Out of line, so that the optimiser never pairs an inlined free() with a new-expression and warns.
[[gnu::noinline]] void* operator new(std::size_t n) {
  if (countAllocations) allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
