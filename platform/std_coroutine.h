#pragma once
// The coroutine library types, in namespace farm::coro. The standard <coroutine> where the
// library has it (__cpp_lib_coroutine); the web toolchain's (libc++ 13) has only
// <experimental/coroutine>, whose types its compiler takes for C++20 coroutines too.
#include <version>

#if defined(__cpp_lib_coroutine)
#include <coroutine>
namespace farm::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace farm::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
// Each co_await would warn that these types are deprecated: they are what this library has.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace farm::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace farm::coro
#else
#error "coroutines need <coroutine> or <experimental/coroutine>"
#endif
