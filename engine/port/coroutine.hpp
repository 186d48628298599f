#pragma once

// The C++20 coroutine library, wherever the standard library keeps it: libc++ before 14 (emscripten's)
// has it only as the Coroutines TS, under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace er::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace er::co
#else
#include <experimental/coroutine>
namespace er::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace er::co
#endif
