#pragma once
// The C++20 coroutine library under its standard names, on every toolchain the game builds
// with: <coroutine> where the standard library has it, otherwise the experimental header of
// older libc++ (the WebAssembly toolchain's), whose names are brought into std here. Include
// this instead of <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// That compiler asks for the standard header's traits and warns at every coroutine that the
// experimental ones are deprecated; they are the only ones its library has.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
