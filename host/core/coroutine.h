#pragma once
// The one place that picks the coroutine header, so an older toolchain that only ships the
// experimental header can build the game unchanged.
#if __has_include(<coroutine>)
#include <coroutine>
namespace host::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace host::coro
#else
#include <experimental/coroutine>
// clang warns at every coroutine that the experimental traits go away in LLVM 15; on a library
// that has no <coroutine> they are all there is.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace host::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace host::coro
#endif
