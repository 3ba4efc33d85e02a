#pragma once
// An answer of the service: status, extra headers and a body (JSON unless `contentType` says
// otherwise), with the route pattern it matched for metrics and the log line.

#include <string>
#include <utility>
#include <vector>

struct ApiResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string route = "unmatched"; // "/v1/leaderboards/{id}" and the like
    std::string note;                // why it failed, for the log (never a secret)
};
