#pragma once
// The app around the engine: picks the back-end for the launch options (a window, offscreen,
// or the tour), builds the engine with the game's scenes, starts the logo scene and runs the
// frame loop until the game or the user quits. main() only parses the command line and calls
// Run.

#include "app/LaunchOptions.h"

class GameApp {
public:
    // Returns the process exit code.
    static int Run(const LaunchOptions& options);
    // Parses the command line, prints usage or errors, and runs the app.
    static int Main(int argc, char** argv);

private:
    static int RunWindow(const LaunchOptions& options);
    static int RunOffscreen(const LaunchOptions& options);
    static int RunTour(const LaunchOptions& options);
};
