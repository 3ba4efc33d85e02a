/*
 * Turns raw stream bytes into integers, strings and characters while moving one offset forward.
 * The integer readers go through Fixed and the text readers build on U8, so the bounds check sits
 * in Fixed and, for string bodies, in RequireItems. Errors leave through Fail, which adds the
 * current offset.
 */
#include "state/NrbfByteReader.h"

#include "state/NrbfError.h"

std::uint8_t NrbfByteReader::U8() { return static_cast<std::uint8_t>(Fixed(1)); }
std::uint16_t NrbfByteReader::U16() { return static_cast<std::uint16_t>(Fixed(2)); }
std::uint32_t NrbfByteReader::U32() { return static_cast<std::uint32_t>(Fixed(4)); }
std::uint64_t NrbfByteReader::U64() { return Fixed(8); }

// The first byte is the lowest: 2A 01 gives 0x2A | 0x01 << 8 = 298. The offset moves only on
// success, so an error names the start of the value.
std::uint64_t NrbfByteReader::Fixed(std::size_t size) {
    if (Remaining() < size) {
        Fail("stream ends inside a value");
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
    }
    offset_ += size;
    return value;
}

// Each byte adds 7 bits, lowest group first, and its top bit says another follows: AC 02 gives 44
// + (2 << 7) = 300.
std::string NrbfByteReader::LengthPrefixedString() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (shift == 35) {
            Fail("string length takes more than 5 bytes");
        }
        const std::uint8_t b = U8();
        // The fifth byte may add only bits 28 to 30, which keeps the length below 2^31.
        if (shift == 28 && (b & 0xF8) != 0) {
            Fail("string length out of range");
        }
        length |= std::uint32_t{b & 0x7Fu} << shift;
        if ((b & 0x80) == 0) {
            break;
        }
    }
    // Must precede the construction below, which reads through a raw pointer without any check.
    RequireItems(length, 1, "string");
    std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
    offset_ += length;
    return text;
}

std::string NrbfByteReader::Utf8Char() {
    const std::uint8_t lead = U8();
    std::size_t extra = 0;
    if (lead < 0x80) {
        extra = 0;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
    } else {
        Fail("invalid UTF-8 character");
    }
    std::string text(1, static_cast<char>(lead));
    for (std::size_t i = 0; i < extra; ++i) {
        const std::uint8_t b = U8();
        if ((b & 0xC0) != 0x80) {
            Fail("invalid UTF-8 character");
        }
        text.push_back(static_cast<char>(b));
    }
    return text;
}

void NrbfByteReader::RequireItems(std::uint64_t count, std::uint64_t itemSize, const char* what) const {
    // Dividing avoids overflow: 2^62 items of 8 bytes would multiply to 0 in 64 bits and pass.
    if (itemSize != 0 && count > Remaining() / itemSize) {
        Fail(std::string(what) + " of " + std::to_string(count) + " items is longer than the " +
             std::to_string(Remaining()) + " bytes that remain");
    }
}

void NrbfByteReader::Fail(const std::string& message) const {
    throw NrbfError(message + " (at byte " + std::to_string(offset_) + ")");
}
