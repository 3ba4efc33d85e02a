/*
 * Keeps the window's position and size between runs as a small JSON object. Read accepts the file
 * only when all four members pass their bounds, and otherwise returns nothing, so the caller never
 * sees half a placement. Write stores the same four keys, and both turn exceptions into one debug
 * line so that a bad file cannot stop the game.
 */
#include "app/WindowPlacementFile.h"

#include "platform/io/Files.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>

using json = nlohmann::json;

namespace {

constexpr std::size_t MaxFileBytes = 4096;

int Member(const json& stored, const char* key, int lowest, int highest) {
    // at() throws when the key is missing, which Read handles like a bad value. The range is
    // tested in 64 bits before narrowing, so 4294967396 is refused instead of turning into 100. A
    // fraction form such as 800.0 is refused too.
    const json& value = stored.at(key);
    if (!value.is_number_integer() || value.get<std::int64_t>() < lowest || value.get<std::int64_t>() > highest) {
        throw std::runtime_error(std::string(key) + " is not a whole number from " + std::to_string(lowest) + " to " +
                                 std::to_string(highest));
    }
    return value.get<int>();
}

void Report(const DebugSink& debug, const std::string& line) {
    // An empty sink is allowed; calling an empty std::function would throw.
    if (debug) {
        debug(line);
    }
}

} // namespace

std::optional<SdlWindow::Placement> WindowPlacementFile::Read(const std::string& dataDirectory,
                                                              const DebugSink& debug) {
    const std::string path = dataDirectory + FileName;
    if (!Files::Exists(path)) {
        return std::nullopt;
    }
    try {
        const std::vector<std::uint8_t> bytes = Files::ReadAll(path, MaxFileBytes);
        // Malformed text throws here and ends in the catch below, as a failed range check does.
        const json stored = json::parse(bytes.begin(), bytes.end());
        if (!stored.is_object()) {
            throw std::runtime_error("not an object");
        }
        SdlWindow::Placement placement;
        placement.x = Member(stored, "x", -FarthestPosition, FarthestPosition);
        placement.y = Member(stored, "y", -FarthestPosition, FarthestPosition);
        placement.width = Member(stored, "width", SmallestSide, LargestSide);
        placement.height = Member(stored, "height", SmallestSide, LargestSide);
        return placement;
    } catch (const std::exception& e) {
        Report(debug, "window placement " + path + " not used: " + e.what());
        return std::nullopt;
    }
}

void WindowPlacementFile::Write(const std::string& dataDirectory, const SdlWindow::Placement& placement,
                                const DebugSink& debug) {
    const std::string path = dataDirectory + FileName;
    try {
        const std::string text =
            json{{"x", placement.x}, {"y", placement.y}, {"width", placement.width}, {"height", placement.height}}.dump(
                1, '\t');
        // The span only views the bytes of `text`, which therefore has to stay alive until the
        // write returns.
        Files::WriteAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        Report(debug, "window placement " + path + " not written: " + e.what());
    }
}
