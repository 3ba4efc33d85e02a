/*
 * Maps a request target to a file under the root and decides how to answer it. Resolve has Inside
 * decode and confine the path, then prefers a precompressed neighbour that the client accepts, and
 * finally compares the ETag to choose between 200 and 304. It opens no file: the caller gets the
 * path, size and headers' values. Filesystem errors are taken as error codes and end as a 404
 * instead of an exception.
 */
#include "net/StaticFiles.h"

#include <charconv>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Walks the comma-separated list by hand and lets the first entry with this name decide. Names are
// compared exactly, case included.
bool Accepts(const std::string& header, const std::string& coding) {
    std::size_t from = 0;
    while (from <= header.size()) {
        // Without a further comma find gives npos, which min turns into the end of the text; from
        // then becomes size + 1 and the loop ends after this last part.
        const std::size_t end = std::min(header.find(',', from), header.size());
        std::string part = header.substr(from, end - from);
        const std::size_t semicolon = part.find(';');
        std::string name = part.substr(0, semicolon);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name == coding) {
            // "br;q=0" refuses it.
            const std::size_t q = semicolon == std::string::npos ? std::string::npos : part.find("q=", semicolon);
            return q == std::string::npos || std::strtod(part.c_str() + q + 2, nullptr) > 0;
        }
        from = end + 1;
    }
    return false;
}

// True when an If-None-Match list holds this exact tag, quotes included, or "*". An empty header
// gives one empty part, which matches neither.
bool TagListed(const std::string& header, const std::string& tag) {
    std::size_t from = 0;
    while (from <= header.size()) {
        const std::size_t end = std::min(header.find(',', from), header.size());
        std::string part = header.substr(from, end - from);
        part.erase(0, part.find_first_not_of(" \t"));
        part.erase(part.find_last_not_of(" \t") + 1);
        if (part == tag || part == "*") {
            return true;
        }
        from = end + 1;
    }
    return false;
}

// Undoes percent-encoding: "/a%20b" becomes "/a b", while '+' stays as it is. A cut-off escape
// such as "%4" gives nullopt.
std::optional<std::string> Decoded(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%') {
            int value = 0;
            if (i + 2 >= path.size()) {
                return std::nullopt;
            }
            const auto [end, error] = std::from_chars(path.data() + i + 1, path.data() + i + 3, value, 16);
            // Both characters must be consumed: in "%4g" parsing succeeds but stops after the 4,
            // so the end pointer tells.
            if (error != std::errc() || end != path.data() + i + 3) {
                return std::nullopt;
            }
            out.push_back(static_cast<char>(value));
            i += 2;
        } else {
            out.push_back(path[i]);
        }
    }
    // A decoded zero byte would cut the name short once it reaches the system as a C string.
    if (out.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return out;
}

} // namespace

StaticFiles::StaticFiles(fs::path root) {
    std::error_code error;
    // Inside compares resolved paths with this one, so the root has to be resolved in the same
    // way. A root that cannot be resolved is kept as given.
    root_ = fs::weakly_canonical(root, error);
    if (error) {
        root_ = std::move(root);
    }
}

bool StaticFiles::HasGame() const {
    std::error_code error;
    return fs::is_regular_file(root_ / "index.html", error);
}

std::string StaticFiles::ContentType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html") {
        return "text/html; charset=utf-8";
    }
    if (ext == ".js") {
        return "text/javascript; charset=utf-8";
    }
    if (ext == ".wasm") {
        return "application/wasm";
    }
    if (ext == ".webmanifest") {
        return "application/manifest+json";
    }
    if (ext == ".json") {
        return "application/json";
    }
    if (ext == ".png") {
        return "image/png";
    }
    if (ext == ".webp") {
        return "image/webp";
    }
    if (ext == ".txt" || ext == ".md") {
        return "text/plain; charset=utf-8";
    }
    if (ext == ".css") {
        return "text/css; charset=utf-8";
    }
    return "application/octet-stream";
}

std::optional<fs::path> StaticFiles::Inside(const std::string& target) const {
    // Decoding comes before the split into parts, so "%2e%2e" is seen as ".." and "%2f" as a
    // separator. The query is cut off first, so an encoded '?' stays part of the name.
    auto path = Decoded(target.substr(0, target.find('?')));
    if (!path || path->empty() || path->front() != '/') {
        return std::nullopt;
    }
    if (path->back() == '/') {
        *path += "index.html";
    }
    fs::path relative;
    std::size_t from = 1;
    while (from <= path->size()) {
        const std::size_t end = std::min(path->find('/', from), path->size());
        const std::string part = path->substr(from, end - from);
        if (part == "..") {
            return std::nullopt;
        }
        // Empty and "." parts are dropped: "/a//./b" becomes a/b. Appending an empty part or one
        // with a leading slash would change what the path means.
        if (!part.empty() && part != ".") {
            relative /= part;
        }
        from = end + 1;
    }
    // Nothing is left of a path like "/.", which names the root itself and not a file.
    if (relative.empty()) {
        return std::nullopt;
    }
    fs::path full = root_ / relative;
    std::error_code error;
    // The weak form also accepts a path that does not exist, so a result here does not prove there
    // is a file; Resolve checks that.
    const fs::path resolved = fs::weakly_canonical(full, error);
    if (error) {
        return std::nullopt;
    }
    // A symbolic link inside the root may not lead out of it.
    const auto [rootEnd, resolvedAt] = std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
    // The comparison goes by whole path components, so with the root /srv/web a file in /srv/web2
    // does not count as inside. All of the root's components must have matched.
    if (rootEnd != root_.end()) {
        return std::nullopt;
    }
    return resolved;
}

StaticFiles::Answer StaticFiles::Resolve(const std::string& target, const std::string& acceptEncoding,
                                         const std::string& ifNoneMatch) const {
    // The status starts as 404, so each early return below means not found, even when other fields
    // are already filled.
    Answer answer;
    const auto file = Inside(target);
    std::error_code error;
    if (!file || !fs::is_regular_file(*file, error)) {
        return answer;
    }
    // The type comes from the plain file: for app.js.br the extension would be .br and the type
    // application/octet-stream.
    answer.contentType = ContentType(*file);
    fs::path chosen = *file;
    // Order is preference: br wins over gzip when both are accepted and present, whatever their q
    // values. The plain file must exist even when a compressed copy is sent.
    for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        fs::path candidate = *file;
        candidate += suffix;
        if (Accepts(acceptEncoding, coding) && fs::is_regular_file(candidate, error)) {
            chosen = candidate;
            answer.encoding = coding;
            break;
        }
    }
    answer.size = fs::file_size(chosen, error);
    const auto written = fs::last_write_time(chosen, error);
    if (error) {
        return answer;
    }
    std::ostringstream tag;
    // Size and time are those of the chosen copy, in hex: 500 bytes begin the tag with 1f4. The
    // encoding is part of it because one URL can give different bytes to different clients.
    tag << '"' << std::hex << answer.size << '-' << written.time_since_epoch().count() << '-'
        << (answer.encoding.empty() ? "identity" : answer.encoding) << '"';
    answer.etag = tag.str();
    answer.file = chosen;
    answer.status = TagListed(ifNoneMatch, answer.etag) ? 304 : 200;
    return answer;
}
