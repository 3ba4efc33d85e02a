#include "state/Guard.h"

// Out of line: clang 14 cannot emit an inline coroutine's frame with sanitizers and debug info.
Sequence GuardedSequence(std::string prefix, Sequence body) {
    try {
        co_await std::move(body);
    } catch (...) {
        Guarded(prefix, [] { throw; });
    }
}
