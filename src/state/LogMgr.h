#pragma once
// The single logging call. Level 1 lines are appended to "/ErrorLog.log" in the log's folder;
// levels up to the echo level are echoed to the debug output while the echo is on. The log is
// the process's infrastructure, not game state: its folder and echo are its own settings, set by
// whoever owns the data folder (the game core at start, the scenes when they set the game's data
// folder, the tools and tests for theirs).
// Each scene carries one LogMgr object; Write works with or without it (tools, early start-up).
// The log is bounded: an entry that would take the file past MaxLogBytes first turns it into
// the one old file "ErrorLog.log.1" beside it (replacing an older one) and starts a new file.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <cstdint>
#include <string>

class LogMgr : public Component {
public:
    static inline Handle<LogMgr> instance;

    static constexpr const char* LogFileName = "/ErrorLog.log";
    static constexpr const char* OldLogSuffix = ".1";
    static constexpr std::uintmax_t MaxLogBytes = std::uintmax_t{1024} * 1024;

    // What the log writes to and echoes. A log with no folder writes no file (a failure it
    // reports to the debug output).
    struct Settings {
        std::string dataFolder;
        bool IsShowDebug = true; // the debug output's master switch
        int G_LogLevel = 3;      // the highest level echoed to the debug output
    };

    // The game's data folder: level 1 lines go to "<folder>/ErrorLog.log". Call it wherever the
    // game's data folder (GameState::G_RootPAthpersistentDataPath) is set, with the same value.
    static void SetDataFolder(std::string folder);
    // Whether lines are echoed to the debug output, and up to which level.
    static void SetEcho(bool IsShowDebug, int G_LogLevel);
    // The settings as they are now; Reset puts back those of a fresh process (no folder).
    static Settings Current();
    static void Reset();

    void OnCreate() override;
    void ShowLog(const std::string& Msg, bool ShowFlag, int Level) const;

    // What ShowLog does, callable without a scene object.
    static void Write(const std::string& Msg, bool ShowFlag, int Level);
};
