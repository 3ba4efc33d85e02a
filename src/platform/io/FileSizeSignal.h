#pragma once
// A process that passes its file-size limit (ulimit -f) gets SIGXFSZ, whose default action kills
// it. Every program of the game that writes files ignores the signal once at start-up, so that
// such a write fails with EFBIG like any other write error: the failure is logged, the old file
// is kept and the program goes on.

class FileSizeSignal {
public:
    // Sets SIGXFSZ to be ignored; returns false when the system refused.
    static bool Ignore();
};
