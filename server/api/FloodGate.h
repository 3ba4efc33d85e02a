#pragma once
// The per-process flood limit per address: a token bucket each (rate per second, burst). It only
// protects this process, so it needs no sharing; the limits that must hold across processes are
// counted in the database (GameApi). Thread-safe; forgets idle addresses.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class FloodGate {
public:
    FloodGate(double ratePerSecond, double burst) : rate_(ratePerSecond), burst_(burst) {}

    // 0 when the request may pass, else the seconds to wait.
    long Admit(const std::string& address, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t updatedMs = 0;
    };
    double rate_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::int64_t lastSweepMs_ = 0;
};
