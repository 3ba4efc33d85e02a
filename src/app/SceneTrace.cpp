/*
 * Opens the trace file once, emptying what an earlier run left, and writes scene names only while
 * that stream is open.
 */
#include "app/SceneTrace.h"

SceneTrace::SceneTrace(const std::string& path, const Report& report) {
    if (path.empty()) {
        return;
    }
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_.is_open() && report) {
        report("trace file " + path + " cannot be written; running without a trace");
    }
}

void SceneTrace::SceneStarted(const std::string& sceneName) {
    if (out_.is_open()) {
        out_ << "scene " << sceneName << '\n' << std::flush;
    }
}
