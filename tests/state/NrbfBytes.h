/*
 * Non-static methods append to one public vector, bytes, and return the builder, so a chain of
 * calls reads in stream order. Records are put together from u8, i32 and str, and the static
 * helpers return short byte lists that describe a member's type for typedClass. Order, counts and
 * ids are not checked: for a well-formed stream the caller starts with header, writes values right
 * after their class in member order, and finishes with end.
 */
#pragma once
// Builds raw [MS-NRBF] bytes for tests, record by record, including records and orders that the
// game's writer never produces (untyped classes, typed primitives, forward strings, bad data).

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NrbfBytes {
public:
    static constexpr std::string_view Lib = "ZooDrop, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    NrbfBytes& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    NrbfBytes& i32(std::int32_t v) { return fixed(static_cast<std::uint32_t>(v), 4); }
    NrbfBytes& u64(std::uint64_t v) { return fixed(v, 8); }
    NrbfBytes& f32(float v) { return fixed(std::bit_cast<std::uint32_t>(v), 4); }
    NrbfBytes& f64(double v) { return fixed(std::bit_cast<std::uint64_t>(v), 8); }
    // The length prefix counts bytes, seven bits at a time, low group first, with the top bit set
    // while more follow: 1000 becomes E8 07. The do-while makes an empty string still write one 0
    // byte.
    NrbfBytes& str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            const auto low = static_cast<std::uint8_t>(n & 0x7F);
            n >>= 7;
            u8(n != 0 ? static_cast<std::uint8_t>(low | 0x80) : low);
        } while (n != 0);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    NrbfBytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    NrbfBytes& library(std::int32_t id = 2) { return u8(12).i32(id).str(Lib); }
    NrbfBytes& end() { return u8(11); }
    // ClassInfo: id, name, member names.
    NrbfBytes& classInfo(std::int32_t id, std::string_view name, std::initializer_list<std::string_view> members) {
        i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
        for (auto m : members)
            str(m);
        return *this;
    }
    // A member's declared type: its BinaryType byte, then its additional info.
    struct Member {
        std::string_view name;
        // Must hold at least one byte, because typedClass takes front() and then copies from
        // begin() + 1.
        std::vector<std::uint8_t> type;
    };
    static std::vector<std::uint8_t> Prim(std::uint8_t p) { return {0, p}; }
    static std::vector<std::uint8_t> Str() { return {1}; }
    static std::vector<std::uint8_t> Obj() { return {2}; }
    static std::vector<std::uint8_t> PrimArr(std::uint8_t p) { return {7, p}; }
    static std::vector<std::uint8_t> Cls(std::string_view name, std::int32_t lib) {
        NrbfBytes b;
        b.u8(4).str(name).i32(lib);
        return b.bytes;
    }
    // ClassWithMembersAndTypes (5), or SystemClassWithMembersAndTypes (4) when lib is 0.
    NrbfBytes& typedClass(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                          std::int32_t lib = 2) {
        u8(lib != 0 ? 5 : 4).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members)
            str(m.name);
        // Type bytes for the whole class come first and their additional info follows in a second
        // pass, so members {Prim(8), Obj()} give 00 02 08, not 00 08 02.
        for (const auto& m : members)
            u8(m.type.front());
        for (const auto& m : members)
            bytes.insert(bytes.end(), m.type.begin() + 1, m.type.end());
        if (lib != 0)
            i32(lib);
        return *this;
    }
    NrbfBytes& append(const std::vector<std::uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }

    std::vector<std::uint8_t> bytes;

private:
    // Writes the n low bytes of v, lowest first, whatever the host's byte order: i32(10) gives 0A
    // 00 00 00.
    NrbfBytes& fixed(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
};
