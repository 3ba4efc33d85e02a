#pragma once
// A closed terminal or a logged-out session sends SIGHUP, whose default action ends the process
// at once, in the middle of a turn. The game treats it as the window's close instead: the
// handler raises SIGTERM, which SDL turns into its quit event, so the frame loop ends as for a
// closed window (the last settled turn stored, exit status 0). A SIGHUP the parent ignores
// (nohup) stays ignored.

class HangupSignal {
public:
    // Installs the handler; returns false when the system refused.
    static bool ActAsClose();
};
