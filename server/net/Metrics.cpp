/*
 * Counts answered requests and renders the totals as Prometheus text. Record files a request under
 * its route, method and status and adds its time to the route's histogram; Render walks both maps
 * under the same mutex, then appends the statement times from SqlTiming and the atomic count of
 * open connections. Buckets are stored one by one and summed up only while rendering.
 */
#include "net/Metrics.h"

#include "store/SqlTiming.h"

#include <sstream>

void Metrics::Record(const std::string& route, const std::string& method, int status, double seconds) {
    const std::lock_guard lock(mutex_);
    // A key seen for the first time starts from a zero count, and a new route from an empty
    // histogram.
    ++requests_[{route, method, status}];
    Histogram& histogram = latency_[route];
    // Bounds are inclusive upper limits: 0.003 s passes 0.0005, 0.001 and 0.0025 and stops at
    // index 3 (0.005). Anything above 5 s ends at index 12, the extra slot that counts has beyond
    // Bounds.
    std::size_t bucket = 0;
    while (bucket < Bounds.size() && seconds > Bounds[bucket]) {
        ++bucket;
    }
    ++histogram.counts[bucket];
    histogram.sum += seconds;
    ++histogram.total;
}

std::string Metrics::Render() const {
    std::ostringstream out;
    out << "# HELP zoodrop_http_requests_total Requests answered, by route, method and status.\n"
        << "# TYPE zoodrop_http_requests_total counter\n";
    const std::lock_guard lock(mutex_);
    for (const auto& [key, count] : requests_) {
        const auto& [route, method, status] = key;
        out << "zoodrop_http_requests_total{route=\"" << route << "\",method=\"" << method << "\",status=\"" << status
            << "\"} " << count << '\n';
    }
    out << "# HELP zoodrop_http_request_duration_seconds Time from a request's header to its answer.\n"
        << "# TYPE zoodrop_http_request_duration_seconds histogram\n";
    for (const auto& [route, histogram] : latency_) {
        // The format wants cumulative buckets: counts of 2, 1 and 0 print as 2, 3 and 3. The slot
        // past the last bound shows only in +Inf, through total.
        std::uint64_t cumulative = 0;
        for (std::size_t i = 0; i < Bounds.size(); ++i) {
            cumulative += histogram.counts[i];
            out << "zoodrop_http_request_duration_seconds_bucket{route=\"" << route << "\",le=\"" << Bounds[i] << "\"} "
                << cumulative << '\n';
        }
        out << "zoodrop_http_request_duration_seconds_bucket{route=\"" << route << "\",le=\"+Inf\"} " << histogram.total
            << '\n'
            << "zoodrop_http_request_duration_seconds_sum{route=\"" << route << "\"} " << histogram.sum << '\n'
            << "zoodrop_http_request_duration_seconds_count{route=\"" << route << "\"} " << histogram.total << '\n';
    }
    const SqlTiming::Snapshot database = SqlTiming::Read();
    out << "# HELP zoodrop_database_duration_seconds Time of each database statement.\n"
        << "# TYPE zoodrop_database_duration_seconds histogram\n";
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < SqlTiming::Bounds.size(); ++i) {
        cumulative += database.counts[i];
        out << "zoodrop_database_duration_seconds_bucket{le=\"" << SqlTiming::Bounds[i] << "\"} " << cumulative << '\n';
    }
    cumulative += database.counts.back();
    out << "zoodrop_database_duration_seconds_bucket{le=\"+Inf\"} " << cumulative << '\n'
        << "zoodrop_database_duration_seconds_sum " << database.sumSeconds << '\n'
        << "zoodrop_database_duration_seconds_count " << cumulative << '\n'
        << "# HELP zoodrop_http_connections_open Connections open now.\n"
        << "# TYPE zoodrop_http_connections_open gauge\n"
        << "zoodrop_http_connections_open " << OpenConnections() << '\n';
    return out.str();
}
