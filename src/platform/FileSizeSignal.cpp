/*
 * Ignores SIGXFSZ, so exceeding the file size limit fails the write instead of ending the process.
 */
#include "platform/io/FileSizeSignal.h"

#include <csignal>

bool FileSizeSignal::Ignore() { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }
