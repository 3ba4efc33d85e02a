#pragma once
// The counters /metrics shows in the Prometheus text format: requests by route, method and
// status, a latency histogram per route, the database's statement times and the open
// connections. Thread-safe.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

class Metrics {
public:
    static constexpr std::array<double, 12> Bounds{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                   0.05,   0.1,   0.25,   0.5,   1.0,  5.0};

    void Record(const std::string& route, const std::string& method, int status, double seconds);
    void ConnectionOpened() { open_.fetch_add(1, std::memory_order_relaxed); }
    void ConnectionClosed() { open_.fetch_sub(1, std::memory_order_relaxed); }
    std::int64_t OpenConnections() const { return open_.load(std::memory_order_relaxed); }
    std::string Render() const;

private:
    struct Histogram {
        std::array<std::uint64_t, Bounds.size() + 1> counts{};
        double sum = 0;
        std::uint64_t total = 0;
    };
    mutable std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Histogram> latency_;
    std::atomic<std::int64_t> open_{0};
};
