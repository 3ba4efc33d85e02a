/*
 * Builds the server's settings from the command line, optional configuration files and the
 * environment. Parse reads files first and arguments second; both look each name up in Known and
 * hand it to Apply, where a later value generally replaces an earlier one. Input that is refused
 * ends in std::invalid_argument with a message for the operator. Complete belongs after Parse: it
 * fills only the paths still empty, from the environment and from where the program lies.
 */
#include "main/ServerOptions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

#ifndef ZOODROP_SERVER_VERSION
#define ZOODROP_SERVER_VERSION "1.0.0"
#endif
#ifndef ZOODROP_SERVER_SHARE_DIR
#define ZOODROP_SERVER_SHARE_DIR "/usr/share/zoodrop"
#endif

namespace {

// Reads a whole number and checks it against both bounds, which are inclusive. The text must be
// used up entirely: 12x stops after 2 of 3 characters and is refused. A number too large for stoul
// throws, which leaves used at 0 and is refused the same way.
std::size_t Count(const std::string& name, const std::string& value, std::size_t minimum, std::size_t maximum) {
    std::size_t parsed = 0;
    std::size_t used = 0;
    try {
        parsed = std::stoul(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // For an empty value used equals the size, both being 0, hence the separate test.
    if (used != value.size() || value.empty() || parsed < minimum || parsed > maximum) {
        throw std::invalid_argument("--" + name + " needs a number from " + std::to_string(minimum) + " to " +
                                    std::to_string(maximum));
    }
    return parsed;
}

double Scale(const std::string& name, const std::string& value) {
    std::size_t used = 0;
    // Starting at -1 makes an empty value fail the range test below, since used and the size are
    // then both 0.
    double parsed = -1;
    try {
        parsed = std::stod(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != value.size() || parsed < 0 || parsed > 1e6) {
        throw std::invalid_argument("--" + name + " needs a number of at least 0");
    }
    return parsed;
}

// With nothing but blanks, the first erase removes everything; the second then gets npos + 1,
// which is 0, and has nothing left to erase.
std::string Trim(std::string text) {
    text.erase(0, text.find_first_not_of(" \t\r"));
    text.erase(text.find_last_not_of(" \t\r") + 1);
    return text;
}

// The one list of accepted names, for both the command line and the file. The flag decides whether
// an option must have a value. A name added here also needs a branch in Apply, or it is accepted
// and does nothing.
const std::map<std::string, bool>& Known() {
    // name -> takes a value
    static const std::map<std::string, bool> names = {{"bind", true},
                                                      {"port", true},
                                                      {"cert", true},
                                                      {"key", true},
                                                      {"behind-proxy", false},
                                                      {"web-root", true},
                                                      {"latest-version", true},
                                                      {"io-threads", true},
                                                      {"workers", true},
                                                      {"max-connections", true},
                                                      {"metrics-public", false},
                                                      {"quiet", false},
                                                      {"database", true},
                                                      {"data-dir", true},
                                                      {"token-key", true},
                                                      {"allow-origin", true},
                                                      {"rate-limit-scale", true},
                                                      {"flood-rate", true},
                                                      {"ready-file", true},
                                                      {"require-verified-scores", true},
                                                      {"config", true},
                                                      {"help", false}};
    return names;
}

// Expects a name already found in Known; others fall through without an error. A repeated setting
// overwrites its field, except that allow-origin adds to a list, so origins from the file and the
// command line are all kept.
void Apply(ServerOptions& options, const std::string& name, const std::string& value) {
    if (name == "bind") {
        options.http.bind = value;
    } else if (name == "port") {
        // The upper bound fits an unsigned short, so the cast loses nothing; 0 is let through
        // because it asks for a free port.
        options.http.port = static_cast<unsigned short>(Count(name, value, 0, 65535));
    } else if (name == "cert") {
        options.http.certFile = value;
    } else if (name == "key") {
        options.http.keyFile = value;
    } else if (name == "behind-proxy") {
        options.http.behindProxy = true;
    } else if (name == "web-root") {
        options.http.webRoot = value;
    } else if (name == "latest-version") {
        options.http.latestVersion = value;
    } else if (name == "io-threads") {
        options.http.ioThreads = Count(name, value, 1, 64);
    } else if (name == "workers") {
        options.http.workerThreads = Count(name, value, 1, 256);
    } else if (name == "max-connections") {
        options.http.maxConnections = Count(name, value, 1, 1'000'000);
    } else if (name == "metrics-public") {
        options.http.metricsPublic = true;
    } else if (name == "quiet") {
        options.http.requestLog = false;
    } else if (name == "database") {
        options.database = value;
    } else if (name == "data-dir") {
        options.dataDir = value;
    } else if (name == "token-key") {
        if (value.size() < 32) {
            throw std::invalid_argument("--token-key needs at least 32 characters");
        }
        options.tokenKey = value;
    } else if (name == "allow-origin") {
        options.api.allowedOrigins.push_back(value);
    } else if (name == "rate-limit-scale") {
        options.api.rateLimitScale = Scale(name, value);
    } else if (name == "flood-rate") {
        options.api.floodRatePerSecond = Scale(name, value);
        // The burst follows the rate: 50 per second gives 100, while 0.2 gives 0.4 and is raised
        // to 1.
        options.api.floodBurst = std::max(1.0, options.api.floodRatePerSecond * 2);
    } else if (name == "require-verified-scores") {
        if (value != "true" && value != "false") {
            throw std::invalid_argument("--require-verified-scores is true or false");
        }
        options.api.requireVerifiedScores = value == "true";
    } else if (name == "ready-file") {
        options.readyFile = value;
    } else if (name == "help") {
        options.help = true;
    }
}

// Applies the file line by line, so options may already hold the earlier lines' values when a bad
// line throws.
void ReadConfig(ServerOptions& options, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::invalid_argument("cannot read the configuration file " + path);
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // A # starts a comment wherever it stands, so no value in the file can contain one.
        // Without a #, find returns npos and substr keeps the whole line.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string name = Trim(line.substr(0, equals));
        // Only the first = separates, so a value may contain more of them. A line without one is
        // all name.
        const std::string value = equals == std::string::npos ? std::string() : Trim(line.substr(equals + 1));
        const auto known = Known().find(name);
        // The config name is refused inside a file, so files cannot include one another.
        if (known == Known().end() || name == "config") {
            throw std::invalid_argument(std::string(where).append("unknown setting ").append(name));
        }
        if (known->second && equals == std::string::npos) {
            throw std::invalid_argument(where + name + " needs a value");
        }
        // A flag may stand alone or be given as true. With false the line is skipped and the
        // option stays as it was.
        if (!known->second && !value.empty() && value != "true") {
            if (value == "false") {
                continue;
            }
            throw std::invalid_argument(where + name + " is true or false");
        }
        Apply(options, name, value);
    }
}

} // namespace

ServerOptions ServerOptions::Parse(const std::vector<std::string>& arguments) {
    ServerOptions options;
    // Set before anything is read, so that a file or the command line can replace it.
    options.http.latestVersion = ZOODROP_SERVER_VERSION;
    // A configuration file first, so that the command line overrides it.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        // Several files are read in order. A --config that ends the command line is not seen here;
        // the second pass reports its missing value.
        if (arguments[i] == "--config") {
            ReadConfig(options, arguments[i + 1]);
        }
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--", 0) != 0) {
            throw std::invalid_argument("unexpected argument " + argument);
        }
        std::string name = argument.substr(2);
        std::optional<std::string> value;
        // Handles --name=value: port=9000 splits at the first = into port and 9000, and further =
        // signs stay in the value.
        if (const std::size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const auto known = Known().find(name);
        if (known == Known().end()) {
            throw std::invalid_argument("unknown option --" + name);
        }
        // Without the = form the next argument is the value, and advancing i keeps the loop from
        // reading it as an option.
        if (known->second && !value) {
            if (i + 1 >= arguments.size()) {
                throw std::invalid_argument("--" + name + " needs a value");
            }
            value = arguments[++i];
        }
        if (name != "config") {
            Apply(options, name, value.value_or(std::string()));
        }
    }
    return options;
}

void ServerOptions::Complete(const std::string& executablePath) {
    // Settled before the database path, which is built from it. An environment variable that is
    // set but empty counts as missing.
    if (dataDir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
            dataDir = std::string(xdg) + "/zoodrop-server";
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
            dataDir = std::string(home) + "/.local/share/zoodrop-server";
        } else {
            dataDir = "zoodrop-server-data";
        }
    }
    if (database.empty()) {
        database = (fs::path(dataDir) / "zoodrop.sqlite").string();
    }
    if (http.webRoot.empty()) {
        std::error_code error;
        const fs::path executable = fs::weakly_canonical(fs::path(executablePath), error);
        // Tried in order, and the first match wins. For /usr/bin/zoodrop-server the first is
        // /usr/share/zoodrop/web; the last is relative to the working directory.
        const std::vector<fs::path> candidates = {
            executable.parent_path().parent_path() / "share/zoodrop/web", // installed beside bin/
            fs::path(ZOODROP_SERVER_SHARE_DIR) / "web",
            executable.parent_path().parent_path() / "web", // build/release -> build/web
            fs::path("build/web"),
        };
        // Stays in place when no candidate holds an index.html, so there is a path even then.
        http.webRoot = candidates.back();
        for (const fs::path& candidate : candidates) {
            // With the error argument a folder that cannot be examined does not throw; it counts
            // as no match.
            if (fs::is_regular_file(candidate / "index.html", error)) {
                http.webRoot = candidate;
                break;
            }
        }
    }
}

// Plain text with no link to the code: a new name in Known, a changed limit or a changed default
// has to be written here as well.
std::string ServerOptions::Usage() {
    return R"(usage: zoodrop-server [options]
Serves the browser game and its online services (accounts, leaderboards, saved games).

  --bind ADDRESS          listen address (default 127.0.0.1)
  --port N                port (default 8080; 0 picks a free one)
  --cert FILE --key FILE  serve HTTPS with this certificate chain and key (PEM)
  --behind-proxy          plain HTTP off loopback, behind a TLS proxy that sets X-Forwarded-For
  --database WHERE        a SQLite file, or postgresql://user@host/db for PostgreSQL
                          (default: DATA/zoodrop.sqlite)
  --data-dir DIR          the data folder (default ~/.local/share/zoodrop-server)
  --web-root DIR          the browser build (default: the installed one, else build/web)
  --latest-version V      what TFVersion.json answers (default the server's version)
  --token-key TEXT        the session tokens' key, at least 32 characters (default: one kept
                          in the database, shared by every server process over it)
  --allow-origin ORIGIN   allow this other origin's pages to call the API (CORS); repeatable
  --rate-limit-scale X    multiply the per-account and per-address limits (0: off)
  --flood-rate N          requests per second per address and process (0: off; default 50)
  --io-threads N          network threads (default 1)
  --workers N             database worker threads (default 4)
  --max-connections N     open connections at most (default 20000)
  --require-verified-scores true|false
                          count only scores that come with their game's replay and follow
                          from it (default true); with false, scores without a replay count
                          on the all-time and weekly boards, marked unverified
  --metrics-public        answer /metrics to any address, not only loopback
  --quiet                 no request log
  --ready-file FILE       write the address there once listening
  --config FILE           read "name = value" lines with these names first
)";
}
