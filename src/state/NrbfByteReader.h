#pragma once
// Bounds-checked little-endian cursor over a stream's bytes. Every read past the end throws
// NrbfError with the offset, so no caller can read out of range or trust a length blindly.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class NrbfByteReader {
public:
    explicit NrbfByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return bytes_.size() - offset_; }
    bool AtEnd() const { return offset_ == bytes_.size(); }

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::uint64_t U64();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    // Reads `size` (1, 2, 4 or 8) bytes as a little-endian unsigned value.
    std::uint64_t Fixed(std::size_t size);
    // [MS-NRBF] LengthPrefixedString: 7-bit encoded byte length (at most 5 bytes), UTF-8 bytes.
    std::string LengthPrefixedString();
    // One UTF-8 encoded character (the format's Char).
    std::string Utf8Char();

    // Throws unless `count` items of `itemSize` bytes each can still follow.
    void RequireItems(std::uint64_t count, std::uint64_t itemSize, const char* what) const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};
