/*
 * Converts between bytes and padded base64 text, four characters for every three bytes. Encode and
 * Decode both pack a group into one 24-bit word and cut it up again, and ValueOf must stay the
 * exact inverse of Alphabet for the two to agree. Decode accepts only what Encode would have
 * written, so each byte string has a single text form.
 */
#include "base/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string text;
    // Exact size: 3 bytes reserve 4 characters, 4 bytes reserve 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                                (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                                std::uint32_t{static_cast<unsigned char>(bytes[i + 2])};
        text.push_back(Alphabet[(v >> 18) & 63]);
        text.push_back(Alphabet[(v >> 12) & 63]);
        text.push_back(Alphabet[(v >> 6) & 63]);
        text.push_back(Alphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    // One or two bytes left over fill the high end of the word and zeros fill the rest: "Ma" is
    // 0x4d6100 and gives TWE=, "M" alone gives TQ==.
    if (rest > 0) {
        std::uint32_t v = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        if (rest == 2) {
            v |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
        }
        text.push_back(Alphabet[(v >> 18) & 63]);
        text.push_back(Alphabet[(v >> 12) & 63]);
        text.push_back(rest == 2 ? Alphabet[(v >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(DecodedSize(text.size()));
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::array<int, 4> v{};
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Only the last two places of the final group may be padding; elsewhere = reaches
            // ValueOf, which returns -1, and the text is refused.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) {
                return std::nullopt; // data after padding
            }
            v[k] = ValueOf(c);
            if (v[k] < 0) {
                return std::nullopt;
            }
        }
        const std::uint32_t word = (static_cast<std::uint32_t>(v[0]) << 18) | (static_cast<std::uint32_t>(v[1]) << 12) |
                                   (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
        bytes.push_back(static_cast<char>((word >> 16) & 0xff));
        // Two padding marks leave 8 real bits of 24: TQ== is 0x4d0000 and passes, TR== is 0x4d1000
        // and is refused.
        if (padding < 2) {
            bytes.push_back(static_cast<char>((word >> 8) & 0xff));
        } else if ((word & 0xffff) != 0) {
            return std::nullopt; // bits set that the padding says are unused
        }
        // One mark leaves 16 real bits: TWF= is 0x4d6140, whose low byte is not zero, so it is
        // refused.
        if (padding < 1) {
            bytes.push_back(static_cast<char>(word & 0xff));
        } else if (padding == 1 && (word & 0xff) != 0) {
            return std::nullopt;
        }
    }
    return bytes;
}
