#pragma once
// Parses one [MS-NRBF] serialization stream (as the .NET binary formatter writes it) into an
// NrbfGraph. Accepts every record a serialization stream may hold: class records with and without
// member types, ClassWithId, strings, MemberPrimitiveTyped, references in any direction, ids with
// gaps and negative ids, null runs, and all array records; bytes after MessageEnd are ignored, as
// a standard reader ignores them. Rejects with NrbfError: remoting
// messages, unknown or misplaced records, truncation, duplicate ids,
// references to ids that never come, cycles through references, and lengths or counts larger
// than the bytes left. It never recurses and never reserves more than the bytes it was given.
// Use NrbfRecords for the game's files; use this directly for generic tools (the inspector).

#include "state/NrbfGraph.h"
#include "state/NrbfMemberType.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

class NrbfReader {
public:
    // Records without member types (ClassWithMembers, SystemClassWithMembers) leave the types to
    // the reader's own knowledge of the class: the hint gives a member's type, or nullopt when the
    // class or member is unknown, which rejects the stream.
    using MemberTypeHint =
        std::function<std::optional<NrbfMemberType>(std::string_view className, std::string_view member)>;

    // The game's arrays hold at most 35 entries; a null run may claim millions in five bytes, so
    // arrays are capped to keep the memory of their expansion bounded.
    static constexpr std::int32_t MaxArrayLength = 65536;
    // Inline (nested) class records; the game's deepest is array, cell, enum value.
    static constexpr std::size_t MaxNesting = 64;

    explicit NrbfReader(MemberTypeHint hint = {}) : hint_(std::move(hint)) {}

    NrbfGraph Read(std::span<const std::uint8_t> bytes) const;

private:
    MemberTypeHint hint_;
};
