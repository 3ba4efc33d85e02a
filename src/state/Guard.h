#pragma once
// Runs a routine's body under the catch-all of the game's failure rule: any failure is logged
// as one level-1 line "<prefix><message>" (the prefix holds the routine's name and separator,
// for example "ClsPlay::InitPlayData error="), and the routine returns. Returns whether the
// body completed. This is the only way guarded routines are written; GuardedSequence is its
// form for a routine that waits.

#include "platform/engine/Sequence.h"
#include "state/LogMgr.h"

#include <exception>
#include <string>
#include <string_view>

template <class Body> bool Guarded(std::string_view prefix, Body&& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        LogMgr::Write(std::string(prefix) + e.what(), true, 1);
    } catch (...) {
        LogMgr::Write(std::string(prefix) + "unknown failure", true, 1);
    }
    return false;
}

// Runs the Sequence `body` under the same catch-all: a failure in any of its steps, or in a
// Sequence it awaits (rethrown at that co_await), ends it and is logged as "<prefix><message>".
// Start the result in place of `body`; it runs `body`'s first step at once, as `body` would.
Sequence GuardedSequence(std::string prefix, Sequence body);
// The failure rule's line for a routine that corrected bad input and carried on: "<prefix><what>"
// at level 1, nothing when `what` is empty.
inline void LogCorrection(std::string_view prefix, const std::string& what) {
    if (!what.empty()) {
        LogMgr::Write(std::string(prefix) + what, true, 1);
    }
}
