#pragma once
// Texts that players choose (display names, device names) and that clients send (saved-game
// descriptions): checked as UTF-8 and cleaned before they are stored, so that what one player
// writes cannot disguise itself or break another player's screen.
//
// A name loses control, bidirectional-override and zero-width characters, has its runs of white
// space folded to one space and trimmed, and has Hangul jamo and the common Latin accents
// composed, so that one name typed on two keyboards is stored alike.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class PlayerText {
public:
    // The normalised name, or nullopt when the text is not UTF-8 or the result has fewer than
    // `minChars` or more than `maxChars` code points.
    static std::optional<std::string> NormaliseName(std::string_view text, std::size_t minChars, std::size_t maxChars);
    // Valid UTF-8 with control characters removed, cut to at most `maxBytes` at a character
    // boundary; nullopt when the text is not UTF-8.
    static std::optional<std::string> CleanText(std::string_view text, std::size_t maxBytes);
};
