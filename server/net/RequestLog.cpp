/*
 * Turns a finished request into one line of space-separated fields and writes it to standard
 * error. Write takes the time and the lock, while Format is a pure function of its arguments, with
 * client-supplied text cut to a length and stripped of control characters.
 */
#include "net/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// Printable ASCII only, so that a crafted path cannot forge further log lines.
std::string Printable(const std::string& text, std::size_t maxBytes) {
    // A space becomes '?' too, since spaces separate the fields. The limit is checked before each
    // character, so a cut text is maxBytes long plus the three dots.
    std::string out;
    for (const char c : text) {
        if (out.size() >= maxBytes) {
            out += "...";
            break;
        }
        out.push_back(c >= 0x21 && c <= 0x7e ? c : '?');
    }
    return out;
}

} // namespace

std::string RequestLog::Format(const Line& line, long long unixMs) {
    // Whole seconds and the remainder are printed apart: 1500 gives 1970-01-01T00:00:01 and then
    // .500Z.
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03lldZ", unixMs % 1000);
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2f", line.milliseconds);
    const std::string path = line.target.substr(0, line.target.find('?'));
    std::string text = std::string(stamp) + millis + " " + Printable(line.peer, 64) + " " + Printable(line.method, 16) +
                       " " + Printable(path, 200) + " " + std::to_string(line.status) + " " +
                       std::to_string(line.bytes) + " " + duration + "ms " + Printable(line.route, 64);
    if (!line.note.empty()) {
        std::string note;
        // The note stands in quotes at the end of the line, so here spaces may stay.
        for (const char c : line.note.substr(0, 200)) {
            note.push_back(c >= 0x20 && c <= 0x7e ? c : '?');
        }
        text += " \"" + note + "\"";
    }
    return text;
}

void RequestLog::Write(const Line& line) {
    if (!enabled_) {
        return;
    }
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string text = Format(line, now) + "\n";
    // The newline is already in the text and the lock covers the whole write, so lines from
    // different threads do not mix.
    const std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stderr);
}
