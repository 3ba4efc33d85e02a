#pragma once
// One line per answered request on standard error (the journal under systemd): time, peer,
// method, path without its query, status, body bytes, milliseconds, route and the failure's note.
// Never a header's value or a body, so no token, secret or transfer code reaches the log.

#include <mutex>
#include <string>

class RequestLog {
public:
    struct Line {
        std::string peer;
        std::string method;
        std::string target;
        int status = 0;
        std::size_t bytes = 0;
        double milliseconds = 0;
        std::string route;
        std::string note;
    };

    explicit RequestLog(bool enabled) : enabled_(enabled) {}
    void Write(const Line& line);
    // The line as written (tests).
    static std::string Format(const Line& line, long long unixMs);

private:
    bool enabled_;
    std::mutex mutex_;
};
