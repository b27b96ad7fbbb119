// The one place that includes the coroutine header: <coroutine> where the library has it, otherwise the
// experimental one (older libc++), so the rest of the code says std_coro:: either way.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace std_coro = std;
#else
#include <experimental/coroutine>
namespace std_coro = std::experimental;
#endif
