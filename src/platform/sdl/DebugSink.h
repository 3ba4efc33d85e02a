#pragma once
// Where the SDL back-ends write their one-line reports (missing font, silent audio, ...):
// usually the app environment's debug output.

#include <functional>
#include <string_view>

using DebugSink = std::function<void(std::string_view)>;
