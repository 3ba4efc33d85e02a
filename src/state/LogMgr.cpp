#include "state/LogMgr.h"

#include "platform/engine/Engine.h"
#include "platform/io/Files.h"
#include "platform/time/LocalDateTime.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

// Lines are written from the frame loop and from worker threads (the version check, the
// services): the settings are read under the lock, as a copy.
std::mutex settingsLock;
LogMgr::Settings settings;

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

// Length of the well-formed UTF-8 sequence at text[i], or 0 when none starts there (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut sequence).
std::size_t Utf8SequenceAt(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0;
        }
        if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        }
        if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// The log is UTF-8 text, but messages quote bytes from damaged files: every byte that starts no
// well-formed sequence becomes U+FFFD.
std::string AsValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = Utf8SequenceAt(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

void AppendEntry(const std::string& dataFolder, const std::string& message) {
    // An empty data path would put the log at the file system's root: treat it as the failure
    // it is (the data directory has not been set yet).
    if (dataFolder.empty()) {
        throw std::runtime_error("the data directory is not set");
    }
    const std::string stamp = LocalDateTime::Format(LocalDateTime::Now(), LocalDateTime::GeneralPattern);
    const std::string path = dataFolder + LogMgr::LogFileName;
    const std::string line = stamp + "::" + AsValidUtf8(message) + "\n";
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

void LogMgr::SetDataFolder(std::string folder) {
    const std::scoped_lock lock(settingsLock);
    settings.dataFolder = std::move(folder);
}

void LogMgr::SetEcho(bool IsShowDebug, int G_LogLevel) {
    const std::scoped_lock lock(settingsLock);
    settings.IsShowDebug = IsShowDebug;
    settings.G_LogLevel = G_LogLevel;
}

LogMgr::Settings LogMgr::Current() {
    const std::scoped_lock lock(settingsLock);
    return settings;
}

void LogMgr::Reset() {
    const std::scoped_lock lock(settingsLock);
    settings = Settings{};
}

void LogMgr::OnCreate() { ClaimInstance(instance); }

void LogMgr::ShowLog(const std::string& Msg, bool ShowFlag, int Level) const { Write(Msg, ShowFlag, Level); }

void LogMgr::Write(const std::string& Msg, bool ShowFlag, int Level) {
    try {
        const Settings now = Current();
        if (!ShowFlag) {
            if (now.IsShowDebug) {
                DebugLine(Msg);
            }
            return;
        }
        if (now.G_LogLevel >= Level && now.IsShowDebug) {
            DebugLine(Msg);
        }
        if (Level == 1) {
            AppendEntry(now.dataFolder, Msg);
        }
    } catch (const std::exception& e) {
        ReportOwnFailure(e.what());
    } catch (...) {
        ReportOwnFailure("unknown failure");
    }
}
