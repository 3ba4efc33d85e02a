/*
 * Turns index text into a map from name to rectangle, one line at a time; a bad line costs only
 * its own entry.
 */
#include "platform/sdl/AtlasIndex.h"

#include <sstream>

AtlasIndex AtlasIndex::Parse(std::string_view text, int atlasW, int atlasH, std::vector<std::string>& problems) {
    AtlasIndex index;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the text.
        ++number;
        // getline splits at the line feed only, so text with CRLF endings leaves a carriage return
        // here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        Entry e;
        std::string rest;
        // The last extraction has to fail: a line with a sixth field is rejected.
        const bool parsed = static_cast<bool>(fields >> name >> e.x >> e.y >> e.w >> e.h) && !(fields >> rest);
        // In an atlas 64 wide, x = 60 with w = 8 ends at 68 and is rejected.
        const bool inside = e.x >= 0 && e.y >= 0 && e.w > 0 && e.h > 0 && (atlasW <= 0 || e.x + e.w <= atlasW) &&
                            (atlasH <= 0 || e.y + e.h <= atlasH);
        if (!parsed || !inside) {
            problems.push_back("atlas index line " + std::to_string(number) + " skipped: \"" + line + "\"");
            continue;
        }
        // A repeated name replaces the earlier entry.
        index.entries_[name] = e;
    }
    return index;
}

std::optional<AtlasIndex::Entry> AtlasIndex::Find(std::string_view name) const {
    auto found = entries_.find(name);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return found->second;
}
