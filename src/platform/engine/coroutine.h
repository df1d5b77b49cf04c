// The coroutine library under its standard names. Some standard libraries (LLVM's libc++ 13, the
// one the web build compiles with) have it only as <experimental/coroutine>; there its names are
// lent to std, which is where the compiler and the engine look for them.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
