// Feeds arbitrary bytes to the server's request reading as a connection would: the HTTP parser
// with the server's header and body bounds, then the route's body bound and the mapping of the
// request's path into the web root. Whatever parses must stay within the bounds, and no path may
// resolve outside the root.

#include "api/GameApi.h"
#include "net/StaticFiles.h"

#include <boost/beast/http.hpp>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace beast = boost::beast;
namespace http = beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path root = std::filesystem::temp_directory_path() / "zoodrop-fuzz-web";
    static const StaticFiles files = [] {
        std::filesystem::create_directories(root / "sub");
        return StaticFiles(root);
    }();
    http::request_parser<http::string_body> parser;
    parser.header_limit(8 * 1024);
    parser.body_limit(GameApi::MaxCommitBody);
    parser.eager(true);
    beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_header_done()) {
        return 0;
    }
    const auto& header = parser.get();
    const std::string target(header.target());
    const std::string method(header.method_string());
    const std::size_t limit = GameApi::Serves(target) ? GameApi::BodyLimit(method, target) : GameApi::MaxOtherBody;
    if (limit > GameApi::MaxCommitBody) {
        std::abort();
    }
    if (parser.is_done() && parser.get().body().size() > GameApi::MaxCommitBody) {
        std::abort();
    }
    if (const auto inside = files.Inside(target)) {
        const auto [rootEnd, at] =
            std::mismatch(files.Root().begin(), files.Root().end(), inside->begin(), inside->end());
        if (rootEnd != files.Root().end()) {
            std::abort(); // a path that left the root
        }
    }
    (void)files.Resolve(target, std::string(header[http::field::accept_encoding]),
                        std::string(header[http::field::if_none_match]));
    return 0;
}
