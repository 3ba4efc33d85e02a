#pragma once
// A request as the service sees it, apart from HTTP's framing: what the network layer read and
// the peer's address (already resolved through a trusted proxy when there is one).

#include <string>

struct ApiRequest {
    std::string method; // "GET", "POST", ...
    std::string target; // path and query, as sent: "/v1/leaderboards/x?period=day"
    std::string authorization;
    std::string contentType;
    std::string origin;
    std::string body;
    std::string peer; // the client's address
};
