#pragma once
// The browser build's files: the .br or .gz copy the web build made when the browser accepts it,
// an ETag of size, time and encoding (an unchanged file costs a 304), and Cache-Control: no-cache
// so that the page's service worker revalidates its offline copy. Paths never leave the root.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class StaticFiles {
public:
    struct Answer {
        int status = 404;
        std::filesystem::path file; // what to send with a 200
        std::string contentType;
        std::string encoding; // "br", "gzip" or empty
        std::string etag;
        std::uintmax_t size = 0;
    };

    explicit StaticFiles(std::filesystem::path root);

    // `target` is the request's path with its query; `acceptEncoding` and `ifNoneMatch` the headers.
    Answer Resolve(const std::string& target, const std::string& acceptEncoding, const std::string& ifNoneMatch) const;
    const std::filesystem::path& Root() const { return root_; }
    bool HasGame() const;
    static std::string ContentType(const std::filesystem::path& file);
    // The path inside the root that a request path names, or nullopt when it would leave it.
    std::optional<std::filesystem::path> Inside(const std::string& target) const;

private:
    std::filesystem::path root_;
};
