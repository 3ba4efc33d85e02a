#pragma once
// The single logging call. Level 1 lines are appended to "/ErrorLog.log" in the data
// directory; levels up to G_LogLevel are echoed to the debug output while IsShowDebug is set.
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

    void OnCreate() override;
    void ShowLog(const std::string& Msg, bool ShowFlag, int Level) const;

    // What ShowLog does, callable without a scene object.
    static void Write(const std::string& Msg, bool ShowFlag, int Level);
};
