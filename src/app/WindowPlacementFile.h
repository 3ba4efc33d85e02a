#pragma once
// Where the desktop window stood and how large it was when the game last ended: a small file of
// the desktop's own, "window.json" in the data folder beside the save folder (none of the save
// files), read before the window opens and written when the game ends. A missing file gives the
// window its default place; a damaged one or values out of bounds give one line and the same.

#include "platform/sdl/DebugSink.h"
#include "platform/sdl/SdlWindow.h"

#include <optional>
#include <string>

class WindowPlacementFile {
public:
    static constexpr const char* FileName = "/window.json";
    static constexpr int SmallestSide = 100;
    static constexpr int LargestSide = 16384;
    static constexpr int FarthestPosition = 65536;

    static std::optional<SdlWindow::Placement> Read(const std::string& dataDirectory, const DebugSink& debug);
    // Writes it in place of the old one (atomically); a failure gives one line.
    static void Write(const std::string& dataDirectory, const SdlWindow::Placement& placement, const DebugSink& debug);
};
