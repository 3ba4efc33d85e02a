/*
 * Turns text from players into text fit to store, by way of a list of code points. Decode refuses
 * malformed UTF-8 outright, the character tests and Compose work on whole code points, and Append
 * writes the survivors back as UTF-8. NormaliseName folds spaces, drops hidden characters, joins a
 * character to the one kept before it where it can, and then checks the length. CleanText only
 * drops characters and cuts at a byte limit.
 */
#include "base/PlayerText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Decodes UTF-8 strictly (no overlong forms, no surrogates, at most U+10FFFF).
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
    std::vector<char32_t> points;
    points.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t point = 0;
        // The smallest value that needs this many bytes: c0 80 would decode to 0, which is below
        // 0x80, and is refused as overlong.
        char32_t minimum = 0;
        if (lead < 0x80) {
            points.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xe0) == 0xc0) {
            length = 2;
            point = lead & 0x1f;
            minimum = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            point = lead & 0x0f;
            minimum = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            point = lead & 0x07;
            minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        // Tested before the loop below reads, so a character cut off at the end of the text is
        // refused, not read past.
        if (i + length > text.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: c3 a9 starts at 3 and gives 3 * 64 + 0x29 =
            // 0xe9.
            point = (point << 6) | (next & 0x3f);
        }
        if (point < minimum || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
            return std::nullopt;
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

// Writes one code point in its shortest form, so 0x20ac becomes e2 82 ac. It does not check for
// surrogates or values above 0x10ffff; Decode has already refused those.
void Append(std::string& out, char32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3f)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3f)));
    }
}

// Has to use the same limits as Append, because CleanText relies on it to know the size before
// writing.
std::size_t EncodedLength(char32_t point) { return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4; }

// Tab and line breaks count as control characters too, so NormaliseName has to test for white
// space before it calls this.
bool IsControl(char32_t p) { return p < 0x20 || (p >= 0x7f && p <= 0x9f) || p == 0x2028 || p == 0x2029; }

// Zero-width characters, direction marks, embeddings, overrides and isolates, and the byte order
// mark. The zero-width joiner is among them, so joined emoji come out as separate ones.
bool IsInvisible(char32_t p) {
    return (p >= 0x200b && p <= 0x200f) || (p >= 0x202a && p <= 0x202e) || (p >= 0x2060 && p <= 0x2069) || p == 0xfeff;
}

bool IsSpace(char32_t p) {
    return p == ' ' || p == 0xa0 || p == 0x1680 || (p >= 0x2000 && p <= 0x200a) || p == 0x202f || p == 0x205f ||
           p == 0x3000;
}

// Latin letters with one combining mark, composed (the marks most keyboards produce).
struct Composition {
    char32_t base;
    char32_t mark;
    char32_t composed;
};
constexpr std::array<Composition, 60> Latin{{
    {'A', 0x300, 0xc0},  {'A', 0x301, 0xc1},  {'A', 0x302, 0xc2},  {'A', 0x303, 0xc3},  {'A', 0x308, 0xc4},
    {'A', 0x30a, 0xc5},  {'C', 0x327, 0xc7},  {'E', 0x300, 0xc8},  {'E', 0x301, 0xc9},  {'E', 0x302, 0xca},
    {'E', 0x308, 0xcb},  {'I', 0x300, 0xcc},  {'I', 0x301, 0xcd},  {'I', 0x302, 0xce},  {'I', 0x308, 0xcf},
    {'N', 0x303, 0xd1},  {'O', 0x300, 0xd2},  {'O', 0x301, 0xd3},  {'O', 0x302, 0xd4},  {'O', 0x303, 0xd5},
    {'O', 0x308, 0xd6},  {'U', 0x300, 0xd9},  {'U', 0x301, 0xda},  {'U', 0x302, 0xdb},  {'U', 0x308, 0xdc},
    {'Y', 0x301, 0xdd},  {'a', 0x300, 0xe0},  {'a', 0x301, 0xe1},  {'a', 0x302, 0xe2},  {'a', 0x303, 0xe3},
    {'a', 0x308, 0xe4},  {'a', 0x30a, 0xe5},  {'c', 0x327, 0xe7},  {'e', 0x300, 0xe8},  {'e', 0x301, 0xe9},
    {'e', 0x302, 0xea},  {'e', 0x308, 0xeb},  {'i', 0x300, 0xec},  {'i', 0x301, 0xed},  {'i', 0x302, 0xee},
    {'i', 0x308, 0xef},  {'n', 0x303, 0xf1},  {'o', 0x300, 0xf2},  {'o', 0x301, 0xf3},  {'o', 0x302, 0xf4},
    {'o', 0x303, 0xf5},  {'o', 0x308, 0xf6},  {'u', 0x300, 0xf9},  {'u', 0x301, 0xfa},  {'u', 0x302, 0xfb},
    {'u', 0x308, 0xfc},  {'y', 0x301, 0xfd},  {'y', 0x308, 0xff},  {'Y', 0x308, 0x178}, {'S', 0x30c, 0x160},
    {'s', 0x30c, 0x161}, {'Z', 0x30c, 0x17d}, {'z', 0x30c, 0x17e}, {'C', 0x30c, 0x10c}, {'c', 0x30c, 0x10d},
}};

constexpr char32_t SyllableBase = 0xac00;
constexpr char32_t LeadBase = 0x1100;
constexpr char32_t VowelBase = 0x1161;
// One below the first trailing consonant, so that offset 0 can mean "none"; the 28 of TrailCount
// include that case.
constexpr char32_t TrailBase = 0x11a7;
constexpr char32_t LeadCount = 19;
constexpr char32_t VowelCount = 21;
constexpr char32_t TrailCount = 28;
constexpr char32_t SyllableCount = LeadCount * VowelCount * TrailCount;

// Composes `previous` with `next` when they form one character, else returns 0.
char32_t Compose(char32_t previous, char32_t next) {
    // 0x1112 and 0x1161 give 0xac00 + (18 * 21 + 0) * 28 = 0xd558, a syllable without a trailing
    // consonant.
    if (previous >= LeadBase && previous < LeadBase + LeadCount && next >= VowelBase && next < VowelBase + VowelCount) {
        return SyllableBase + ((previous - LeadBase) * VowelCount + (next - VowelBase)) * TrailCount;
    }
    // A remainder of 0 means that the syllable has no trailing consonant yet: 0xd558 with 0x11ab
    // adds 4 and gives 0xd55c.
    if (previous >= SyllableBase && previous < SyllableBase + SyllableCount &&
        (previous - SyllableBase) % TrailCount == 0 && next > TrailBase && next < TrailBase + TrailCount) {
        return previous + (next - TrailBase);
    }
    for (const Composition& c : Latin) {
        if (c.base == previous && c.mark == next) {
            return c.composed;
        }
    }
    return 0;
}

} // namespace

std::optional<std::string> PlayerText::NormaliseName(std::string_view text, std::size_t minChars,
                                                     std::size_t maxChars) {
    const auto points = Decode(text);
    if (!points) {
        return std::nullopt;
    }
    std::vector<char32_t> kept;
    kept.reserve(points->size());
    for (const char32_t p : *points) {
        // No space is kept at the start or after another space, so tab, A, two line breaks, B ends
        // as A, one space, B.
        if (IsSpace(p) || p == '\t' || p == '\n' || p == '\r') {
            if (!kept.empty() && kept.back() != ' ') {
                kept.push_back(' ');
            }
            continue;
        }
        if (IsControl(p) || IsInvisible(p)) {
            continue;
        }
        if (!kept.empty()) {
            // Replacing the last character lets the result combine again, as three jamo do. Hidden
            // characters were skipped above, so one between a letter and its mark does not keep
            // them apart.
            if (const char32_t composed = Compose(kept.back(), p); composed != 0) {
                kept.back() = composed;
                continue;
            }
        }
        kept.push_back(p);
    }
    if (!kept.empty() && kept.back() == ' ') {
        kept.pop_back();
    }
    // Counted after folding and composing, so e with a combining acute accent counts as one.
    if (kept.size() < minChars || kept.size() > maxChars) {
        return std::nullopt;
    }
    std::string out;
    for (const char32_t p : kept) {
        Append(out, p);
    }
    return out;
}

std::optional<std::string> PlayerText::CleanText(std::string_view text, std::size_t maxBytes) {
    const auto points = Decode(text);
    if (!points) {
        return std::nullopt;
    }
    std::string out;
    for (const char32_t p : *points) {
        if (IsControl(p) || IsInvisible(p)) {
            continue;
        }
        if (out.size() + EncodedLength(p) > maxBytes) {
            // Stops at the first character that does not fit instead of trying shorter ones after
            // it, so nothing is missing from the middle: with 4 bytes, "abcé" ends as "abc".
            break;
        }
        Append(out, p);
    }
    return out;
}
