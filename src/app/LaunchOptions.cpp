/*
 * Parses the command line into a LaunchOptions and keeps the copy that the whole process reads.
 * Parse looks each flag up first among the switches of SwitchOf, then in the ValueFlags table,
 * whose setters convert and check the value. It works on a local object and hands it over only
 * when the whole line was accepted.
 */
#include "app/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <system_error>

namespace {
LaunchOptions& CurrentOptions() {
    // Built on first use, so the defaults are there even if Current is called before SetCurrent.
    static LaunchOptions options;
    return options;
}

constexpr int MinScreenSide = 100;
constexpr int MaxScreenSide = 10000;
constexpr float MaxWindowScale = 8;

bool ParseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    // Text left over after the number is refused: "12px" stops at the p. By then out already holds
    // 12, so callers must pass a variable they drop on failure. Numbers too large for an int come
    // back as an error.
    return error == std::errc() && ptr == end && !text.empty();
}

bool ParseScreenSize(std::string_view text, int& width, int& height) {
    // "1440x2560" splits at index 4 into 1440 and 2560. In "100x200x300" the second part is
    // "200x300", which ParseInt refuses.
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) {
        return false;
    }
    // Both limits are themselves allowed. The caller's width and height are written only after
    // both sides have passed, so they never hold half a size.
    if (w < MinScreenSide || h < MinScreenSide || w > MaxScreenSide || h > MaxScreenSide) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool ParseScale(const std::string& text, float& out) {
    try {
        std::size_t used = 0;
        const float value = std::stof(text, &used);
        // std::stof reads "nan" and "inf" as numbers, and NaN would slip through both comparisons,
        // so isfinite must refuse it. A typed 0 is refused too: fitting the monitor is chosen by
        // leaving the flag out.
        if (used != text.size() || !std::isfinite(value) || value <= 0 || value > MaxWindowScale) {
            return false;
        }
        out = value;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A flag that takes a value: stores it, or returns false when the value is not acceptable.
using ValueSetter = std::function<bool(LaunchOptions&, const std::string&)>;

// Makes the setter for a plain text field. It accepts any text, so Parse has to check for empty
// values itself.
ValueSetter Text(std::string LaunchOptions::*member) {
    return [member](LaunchOptions& o, const std::string& value) {
        o.*member = value;
        return true;
    };
}

const std::map<std::string, ValueSetter, std::less<>>& ValueFlags() {
    static const std::map<std::string, ValueSetter, std::less<>> flags{
        {"--screen",
         [](LaunchOptions& o, const std::string& v) { return ParseScreenSize(v, o.screenWidth, o.screenHeight); }},
        {"--window-scale", [](LaunchOptions& o, const std::string& v) { return ParseScale(v, o.windowScale); }},
        {"--frames", [](LaunchOptions& o, const std::string& v) { return ParseInt(v, o.frames) && o.frames >= 0; }},
        {"--data-dir", Text(&LaunchOptions::dataDir)},
        {"--assets", Text(&LaunchOptions::assetsDir)},
        {"--cloud-dir", Text(&LaunchOptions::cloudDir)},
        {"--player", Text(&LaunchOptions::playerName)},
        {"--database-url", Text(&LaunchOptions::databaseUrl)},
        {"--store-url", Text(&LaunchOptions::storeUrl)},
        {"--leaderboard-id", Text(&LaunchOptions::leaderboardId)},
        {"--services-url", Text(&LaunchOptions::servicesUrl)},
        {"--player-name", Text(&LaunchOptions::displayName)},
        {"--link-code", Text(&LaunchOptions::linkCode)},
        {"--trace", Text(&LaunchOptions::traceFile)},
        {"--tour", Text(&LaunchOptions::tourDir)},
        {"--replay", Text(&LaunchOptions::replayFile)},
    };
    return flags;
}

// Folders and files given as empty text would silently mean "the default": refuse them.
bool NeedsNonEmptyValue(std::string_view flag) {
    // The other text flags may be empty on purpose: "--database-url=" turns the version check off,
    // and "--services-url=" selects the cloud folder.
    return flag == "--data-dir" || flag == "--assets" || flag == "--cloud-dir" || flag == "--trace" ||
           flag == "--tour" || flag == "--replay";
}
// The flags that take no value, as the switch each one sets; nullptr for any other flag.
bool* SwitchOf(LaunchOptions& options, const std::string& flag) {
    // The pointer leads into the caller's object, so Parse can set the switch through it without
    // knowing which one it is.
    if (flag == "--help" || flag == "-h") {
        return &options.help;
    }
    if (flag == "--offscreen") {
        return &options.offscreen;
    }
    if (flag == "--announce-first-frame") {
        return &options.announceFirstFrame;
    }
    if (flag == "--transfer-code") {
        return &options.showTransferCode;
    }
    return nullptr;
}

} // namespace

// The build's values are only a starting point: each Parse begins with a fresh object, and a flag
// replaces the value.
LaunchOptions::LaunchOptions()
    : databaseUrl(ZOODROP_DATABASE_URL), storeUrl(ZOODROP_STORE_URL), leaderboardId(ZOODROP_LEADERBOARD_ID),
      servicesUrl(ZOODROP_SERVICES_URL) {}

bool LaunchOptions::Parse(std::span<const std::string> args, LaunchOptions& out, std::string& error) {
    LaunchOptions options;
    auto fail = [&error](std::string line) {
        error = std::move(line);
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // The split is at the first equals sign, so "--store-url=a?b=c" keeps "a?b=c" as its
        // value. Short flags are not split, which makes "-h=1" an unknown option.
        if (const auto equals = flag.find('='); flag.starts_with("--") && equals != std::string::npos) {
            inlineValue = flag.substr(equals + 1);
            flag.resize(equals);
        }
        if (bool* on = SwitchOf(options, flag)) {
            if (inlineValue) {
                return fail("option " + flag + " takes no value");
            }
            *on = true;
            continue;
        }
        const auto setter = ValueFlags().find(flag);
        if (setter == ValueFlags().end()) {
            return fail("unknown option " + args[i]);
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Moves i past the value so that the loop does not read it as a flag. The next
            // argument is taken whatever it looks like: "--trace --offscreen" names a trace file
            // "--offscreen".
            value = args[++i];
        } else {
            return fail("option " + flag + " needs a value");
        }
        // The emptiness test comes first, since a text setter would accept the value. When a flag
        // is repeated, the last value wins.
        if ((NeedsNonEmptyValue(flag) && value.empty()) || !setter->second(options, value)) {
            return fail(std::string("bad value for ").append(flag).append(": \"").append(value).append("\""));
        }
    }
    // Checked after the loop so that --frames may come before --offscreen. A tour also passes, as
    // RunsOffscreen covers it.
    if (options.frames > 0 && !options.RunsOffscreen()) {
        return fail("option --frames needs --offscreen");
    }
    out = options;
    error.clear();
    return true;
}

std::string LaunchOptions::Usage(std::string_view program) {
    // This text is kept by hand, so a flag added to ValueFlags or SwitchOf needs its own line
    // here.
    std::string usage = "usage: ";
    usage += program;
    usage += " [options]\n"
             "  --screen WxH          virtual phone screen in pixels (default 1440x2560)\n"
             "  --window-scale F      window size as a fraction of the screen (default: fit the monitor)\n"
             "  --data-dir DIR        folder for settings, saves and the error log\n"
             "  --assets DIR          folder of the runtime assets\n"
             "  --cloud-dir DIR       folder that acts as the player's cloud\n"
             "  --player NAME         name of the signed-in player\n"
             "  --database-url URL    remote database of the version check (empty: no check)\n"
             "  --store-url URL       the app's store page\n"
             "  --leaderboard-id ID   leaderboard identifier\n"
             "  --services-url URL    the game server (empty: the cloud folder is the player's cloud)\n"
             "  --player-name NAME    the player's name on the game server\n"
             "  --transfer-code       print a code that links another device to this account\n"
             "  --link-code CODE      link this device to the account of a transfer code\n"
             "  --trace FILE          write one line per scene change to FILE\n"
             "  --tour DIR            render every screen offscreen into DIR as PNG files, then quit\n"
             "  --replay FILE         play the replay FILE back on the play screen (stores nothing)\n"
             "  --offscreen           run without a window (no display needed)\n"
             "  --frames N            with --offscreen: quit after N frames\n"
             "  --announce-first-frame  print \"first frame\" once the first frame is presented\n"
             "  --help                show this text\n";
    return usage;
}

const LaunchOptions& LaunchOptions::Current() { return CurrentOptions(); }

// Assigns into the one shared object, so references obtained earlier from Current stay valid and
// show the new values.
void LaunchOptions::SetCurrent(const LaunchOptions& options) { CurrentOptions() = options; }
