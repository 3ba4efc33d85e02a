#pragma once
// How long statements take, over every connection of the process: a histogram the metrics page
// shows as the database's share of each request. Lock-free; engines record after each statement.

#include <array>
#include <atomic>
#include <cstdint>

class SqlTiming {
public:
    static constexpr std::array<double, 10> Bounds{0.0001, 0.00025, 0.0005, 0.001, 0.0025,
                                                   0.005,  0.01,    0.025,  0.1,   1.0};
    struct Snapshot {
        std::array<std::uint64_t, Bounds.size() + 1> counts{}; // per bucket, the last is +Inf
        double sumSeconds = 0;
    };

    static void Record(double seconds);
    static Snapshot Read();
};
