#pragma once
// Standard base64 (with padding) for saved-game data and replays in JSON. Decoding is strict:
// any character outside the alphabet, a bad length or bad padding is refused.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // nullopt for text that is not canonical base64.
    static std::optional<std::string> Decode(std::string_view text);
    // The decoded size of valid text of this length (an upper bound before checking).
    static std::size_t DecodedSize(std::size_t textLength) { return textLength / 4 * 3; }
};
