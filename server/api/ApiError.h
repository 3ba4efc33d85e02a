#pragma once
// A refusal inside a handler, turned into the documented error answer
// {"error": code, "message": ...}; `retryAfterSeconds` > 0 adds Retry-After (429).

#include <stdexcept>
#include <string>

class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string code, const std::string& message, long retryAfterSeconds = 0)
        : std::runtime_error(message), status_(status), code_(std::move(code)), retryAfter_(retryAfterSeconds) {}
    int Status() const { return status_; }
    const std::string& Code() const { return code_; }
    long RetryAfterSeconds() const { return retryAfter_; }

private:
    int status_;
    std::string code_;
    long retryAfter_;
};
