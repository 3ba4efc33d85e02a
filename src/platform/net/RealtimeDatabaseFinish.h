#pragma once
// The end of a RealtimeDatabase read, the same for each transfer (libcurl on the desktop, fetch
// in the browser): the read counts as finished before its completion runs, so that whoever the
// completion wakes can start the next read at once; an abandoned read runs no completion; a
// completion that throws does not end the game (it only writes atomics).

template <class Request, class Result> void FinishRealtimeDatabaseRead(Request& request, const Result& result) {
    request.running = false;
    if (!request.cancelled && request.completion) {
        try {
            request.completion(result);
        } catch (...) {
            // it must not end the game
        }
    }
}
