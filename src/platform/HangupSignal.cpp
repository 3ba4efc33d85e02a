/*
 * Turns SIGHUP into SIGTERM, so a hangup is handled like a termination request.
 */
#include "platform/HangupSignal.h"

#include <csignal>

namespace {

void RaiseTerminate(int) { std::raise(SIGTERM); }

} // namespace

bool HangupSignal::ActAsClose() { return std::signal(SIGHUP, RaiseTerminate) != SIG_ERR; }
