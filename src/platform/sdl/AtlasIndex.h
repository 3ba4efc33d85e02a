#pragma once
// The index of the picture atlas: for every picture name its rectangle in the atlas image
// (pixels, y down). Read from the "name x y w h" lines the atlas generator writes; lines that
// do not parse are skipped and reported.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AtlasIndex {
public:
    struct Entry {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Parses the index text; each rejected line adds one message to `problems`. Entries
    // outside an atlas of atlasW x atlasH pixels are rejected too (pass 0 to skip that check).
    static AtlasIndex Parse(std::string_view text, int atlasW, int atlasH, std::vector<std::string>& problems);

    std::optional<Entry> Find(std::string_view name) const;
    std::size_t Size() const { return entries_.size(); }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};
