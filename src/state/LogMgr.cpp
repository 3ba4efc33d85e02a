#include "state/LogMgr.h"

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/LocalDateTime.h"
#include "state/ClsData.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace {

// The engine's debug output, or stderr before an engine runs (tools, early start-up).
void DebugLine(const std::string& line) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->DebugOutput(line);
    } else {
        std::cerr << line << '\n';
    }
}

// The log file becomes the old file when `entryBytes` more would take it past the cap. A
// missing log (or one that is no file: appending reports that) is left alone.
void RotateWhenFull(const std::string& path, std::size_t entryBytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size + entryBytes <= LogMgr::MaxLogBytes) {
        return;
    }
    std::filesystem::rename(path, path + LogMgr::OldLogSuffix); // throws filesystem_error
}

void AppendEntry(const std::string& message) {
    // An empty data path would put the log at the file system's root: treat it as the failure
    // it is (the data directory has not been set yet).
    if (ClsData::G_RootPAthpersistentDataPath.empty()) {
        throw std::runtime_error("the data directory is not set");
    }
    const std::string stamp = LocalDateTime::Format(LocalDateTime::Now(), LocalDateTime::GeneralPattern);
    const std::string path = ClsData::G_RootPAthpersistentDataPath + LogMgr::LogFileName;
    const std::string line = stamp + "::" + message + "\n";
    RotateWhenFull(path, line.size());
    Files::AppendText(path, line);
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
