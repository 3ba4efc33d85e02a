#pragma once
// Emits [MS-NRBF] records into a byte buffer, exactly as the .NET binary formatter lays them out.
// It writes what it is told, in that order, with the ids it is given: NrbfRecords decides the
// records and ids of each save file. Values that the format cannot hold throw NrbfError.

#include "platform/time/DateTime.h"
#include "state/NrbfMemberType.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class NrbfWriter {
public:
    struct Member {
        std::string name;
        NrbfMemberType type;
    };

    // SerializedStreamHeader: root id, header id -1, version 1.0.
    void Header(std::int32_t rootId);
    void Library(std::int32_t id, std::string_view name);
    void ClassWithMembersAndTypes(std::int32_t id, std::string_view className, std::span<const Member> members,
                                  std::int32_t libraryId);
    void SystemClassWithMembersAndTypes(std::int32_t id, std::string_view className, std::span<const Member> members);
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    // BinaryArray of one dimension, lower bound 0.
    void BinaryArraySingle(std::int32_t id, std::int32_t length, const NrbfMemberType& elementType);
    // ArraySinglePrimitive header; the raw values follow.
    void ArraySinglePrimitive(std::int32_t id, std::int32_t length, NrbfPrimitive type);
    void ObjectString(std::int32_t id, std::string_view text);
    void MemberReference(std::int32_t id);
    // `count` nulls as the formatter writes them: ObjectNull, ObjectNullMultiple256 for runs up
    // to 255, ObjectNullMultiple beyond.
    void Nulls(std::int32_t count);
    void MessageEnd();

    // Raw values of primitive members and primitive array elements.
    void Boolean(bool value);
    void Int32(std::int32_t value);
    void Single(float value);
    void Double(double value);
    // 62 bits of ticks with the kind in the top two bits; throws for ticks out of range.
    void DateTimeValue(const DateTime& value);

    const std::vector<std::uint8_t>& Bytes() const { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    void Record(NrbfRecordType type);
    void U8(std::uint8_t value) { out_.push_back(value); }
    void Fixed(std::uint64_t value, int size);
    void String(std::string_view text);
    void ClassInfo(std::int32_t id, std::string_view className, std::span<const Member> members);
    void MemberTypeInfo(std::span<const Member> members);
    void AdditionalInfo(const NrbfMemberType& type);

    std::vector<std::uint8_t> out_;
};
