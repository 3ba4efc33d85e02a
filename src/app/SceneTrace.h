#pragma once
// The trace file of `--trace FILE`: one line per scene that starts ("scene GameMenu"), flushed
// at once, so that a test outside the process can follow the game. A file that cannot be
// written is reported once; the game runs on without a trace.

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

class SceneTrace {
public:
    using Report = std::function<void(std::string_view)>;

    // An empty path traces nothing.
    SceneTrace(const std::string& path, const Report& report);

    void SceneStarted(const std::string& sceneName);
    bool IsOpen() const { return out_.is_open(); }

private:
    std::ofstream out_;
};
