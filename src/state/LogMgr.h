#pragma once
// The single logging call. Level 1 lines are appended to "/ErrorLog.log" in the data
// directory; levels up to G_LogLevel are echoed to the debug output while IsShowDebug is set.
// Each scene carries one LogMgr object; Write works with or without it (tools, early start-up).

#include "platform/Component.h"
#include "platform/Handle.h"

#include <string>

class LogMgr : public Component {
public:
    static inline Handle<LogMgr> instance;

    void OnCreate() override;
    void ShowLog(const std::string& Msg, bool ShowFlag, int Level) const;

    // What ShowLog does, callable without a scene object.
    static void Write(const std::string& Msg, bool ShowFlag, int Level);
};
