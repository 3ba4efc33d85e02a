#pragma once
// The command line of the game, parsed once in main() and readable everywhere afterwards
// through LaunchOptions::Current(): the virtual screen size, the window scale, the folders
// (data, assets, cloud), the online settings (player, database, store, leaderboard, game server) and the
// developer switches (trace file, tour, offscreen). The online settings start from the build
// settings, so game code reads them here and never from the build macros directly.

#include <span>
#include <string>
#include <string_view>

class LaunchOptions {
public:
    int screenWidth = 1440;
    int screenHeight = 2560;
    float windowScale = 0; // 0: fit the window to the monitor
    std::string dataDir;   // empty: the per-user preference folder
    std::string assetsDir; // empty: next to the executable, then the installed share folder
    std::string cloudDir;  // empty: the default cloud folder inside the data directory
    std::string playerName;
    std::string databaseUrl;
    std::string storeUrl;
    std::string leaderboardId;
    std::string servicesUrl;       // the game server; empty: the cloud folder client
    std::string displayName;       // the player's name on the game server
    std::string linkCode;          // a transfer code to link this device with at start
    bool showTransferCode = false; // print a new transfer code once signed in
    std::string traceFile;         // empty: no trace
    std::string tourDir;           // not empty: render the tour into this folder and quit
    std::string replayFile;        // not empty: play this replay file back on the play screen
    bool offscreen = false;
    int frames = 0;                  // offscreen only: quit after this many presented frames (0: run until quit)
    bool announceFirstFrame = false; // print a line once the first frame is on screen (start-up timing)
    bool help = false;

    LaunchOptions();

    bool RunsTour() const { return !tourDir.empty(); }
    bool RunsOffscreen() const { return offscreen || RunsTour(); }

    // `args` excludes the program name. Accepts "--flag value" and "--flag=value". On a bad
    // command line returns false with `error` set to one line that says what was wrong.
    static bool Parse(std::span<const std::string> args, LaunchOptions& out, std::string& error);
    static std::string Usage(std::string_view program);

    // The options of this run; the defaults until main() sets them.
    static const LaunchOptions& Current();
    static void SetCurrent(const LaunchOptions& options);
};
