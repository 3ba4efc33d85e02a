#include "state/LogMgr.h"

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/LocalDateTime.h"
#include "state/ClsData.h"

#include <exception>
#include <iostream>
#include <stdexcept>

namespace {

constexpr const char* LogFileName = "/ErrorLog.log";

// The engine's debug output, or stderr before an engine runs (tools, early start-up).
void DebugLine(const std::string& line) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->DebugOutput(line);
    } else {
        std::cerr << line << '\n';
    }
}

void AppendEntry(const std::string& message) {
    // An empty data path would put the log at the file system's root: treat it as the failure
    // it is (the data directory has not been set yet).
    if (ClsData::G_RootPAthpersistentDataPath.empty()) {
        throw std::runtime_error("the data directory is not set");
    }
    const std::string stamp = LocalDateTime::Format(LocalDateTime::Now(), LocalDateTime::GeneralPattern);
    Files::AppendText(ClsData::G_RootPAthpersistentDataPath + LogFileName, stamp + "::" + message + "\n");
}

// ShowLog's own failure: the debug output only, whatever IsShowDebug says; never throws.
void ReportOwnFailure(const std::string& what) noexcept {
    try {
        DebugLine("LogMgr::ShowLog Error=" + what);
    } catch (...) {
        // Nothing is left to report to.
    }
}

} // namespace

void LogMgr::OnCreate() { ClaimInstance(instance); }

void LogMgr::ShowLog(const std::string& Msg, bool ShowFlag, int Level) const { Write(Msg, ShowFlag, Level); }

void LogMgr::Write(const std::string& Msg, bool ShowFlag, int Level) {
    try {
        if (!ShowFlag) {
            if (ClsData::IsShowDebug) {
                DebugLine(Msg);
            }
            return;
        }
        if (ClsData::G_LogLevel >= Level && ClsData::IsShowDebug) {
            DebugLine(Msg);
        }
        if (Level == 1) {
            AppendEntry(Msg);
        }
    } catch (const std::exception& e) {
        ReportOwnFailure(e.what());
    } catch (...) {
        ReportOwnFailure("unknown failure");
    }
}
