#include "platform/io/HangupSignal.h"

#include <csignal>

namespace {

void RaiseTerminate(int) { std::raise(SIGTERM); }

} // namespace

bool HangupSignal::ActAsClose() {
    // Started under nohup (SIGHUP ignored), the game keeps ignoring it as asked.
    const auto previous = std::signal(SIGHUP, RaiseTerminate);
    if (previous == SIG_IGN) {
        std::signal(SIGHUP, SIG_IGN);
    }
    return previous != SIG_ERR;
}
