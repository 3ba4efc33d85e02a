/*
 * Turns stream elements into bytes appended to one growing buffer, with no going back to patch
 * earlier bytes, so ids, lengths and member counts must be known when a record starts. The record
 * methods write a type byte and then that record's fields. The caller supplies what follows in
 * stream order: after a class or primitive array header come the values, written with the raw
 * value methods. Multi-byte numbers pass through one little-endian routine.
 */
#include "state/NrbfWriter.h"

#include "state/NrbfError.h"

#include <bit>
#include <limits>

void NrbfWriter::Record(NrbfRecordType type) { U8(static_cast<std::uint8_t>(type)); }

// Shifting takes the lowest byte first whatever the host's byte order: 0x01020304 with size 4
// gives 04 03 02 01.
void NrbfWriter::Fixed(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        U8(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The length prefix counts bytes, not characters, in groups of seven bits, lowest group first; a
// set high bit says another group follows. A 300-byte text has low group 0x2C and 2 left over, so
// the prefix is AC 02.
void NrbfWriter::String(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw NrbfError("string too long for the format");
    }
    auto length = static_cast<std::uint32_t>(text.size());
    // The body runs at least once, so an empty text still gets its single length byte 0.
    do {
        const auto low = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        U8(length != 0 ? static_cast<std::uint8_t>(low | 0x80) : low);
    } while (length != 0);
    out_.insert(out_.end(), text.begin(), text.end());
}

void NrbfWriter::Header(std::int32_t rootId) {
    Record(NrbfRecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(-1);
    Int32(1);
    Int32(0);
}

void NrbfWriter::Library(std::int32_t id, std::string_view name) {
    Record(NrbfRecordType::BinaryLibrary);
    Int32(id);
    String(name);
}

void NrbfWriter::ClassInfo(std::int32_t id, std::string_view className, std::span<const Member> members) {
    Int32(id);
    String(className);
    Int32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) {
        String(m.name);
    }
}

// Appends only what the type byte leaves open. The remaining types add nothing, and a reader
// expects no bytes for them.
void NrbfWriter::AdditionalInfo(const NrbfMemberType& type) {
    switch (type.binaryType) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray:
        U8(static_cast<std::uint8_t>(type.primitive));
        break;
    case NrbfBinaryType::SystemClass:
        String(type.className);
        break;
    case NrbfBinaryType::Class:
        String(type.className);
        Int32(type.libraryId);
        break;
    default:
        break;
    }
}

// Two passes, because the type bytes of all members precede any of their details. For a primitive
// member followed by a class member the order is both type bytes, the primitive code, then the
// class name and library id.
void NrbfWriter::MemberTypeInfo(std::span<const Member> members) {
    for (const auto& m : members) {
        U8(static_cast<std::uint8_t>(m.type.binaryType));
    }
    for (const auto& m : members) {
        AdditionalInfo(m.type);
    }
}

void NrbfWriter::ClassWithMembersAndTypes(std::int32_t id, std::string_view className, std::span<const Member> members,
                                          std::int32_t libraryId) {
    Record(NrbfRecordType::ClassWithMembersAndTypes);
    ClassInfo(id, className, members);
    MemberTypeInfo(members);
    Int32(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                                std::span<const Member> members) {
    Record(NrbfRecordType::SystemClassWithMembersAndTypes);
    ClassInfo(id, className, members);
    MemberTypeInfo(members);
}

// Reuses the names and types of the class record whose object id is metadataId, so that record
// must come earlier in the stream. Only the values follow.
void NrbfWriter::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Record(NrbfRecordType::ClassWithId);
    Int32(id);
    Int32(metadataId);
}

void NrbfWriter::BinaryArraySingle(std::int32_t id, std::int32_t length, const NrbfMemberType& elementType) {
    Record(NrbfRecordType::BinaryArray);
    Int32(id);
    U8(static_cast<std::uint8_t>(NrbfArrayType::Single));
    Int32(1);
    Int32(length);
    U8(static_cast<std::uint8_t>(elementType.binaryType));
    AdditionalInfo(elementType);
}

// The element type is stated once here, so the caller must then write exactly `length` values of
// that type with no records between them.
void NrbfWriter::ArraySinglePrimitive(std::int32_t id, std::int32_t length, NrbfPrimitive type) {
    Record(NrbfRecordType::ArraySinglePrimitive);
    Int32(id);
    Int32(length);
    U8(static_cast<std::uint8_t>(type));
}

void NrbfWriter::ObjectString(std::int32_t id, std::string_view text) {
    Record(NrbfRecordType::BinaryObjectString);
    Int32(id);
    String(text);
}

void NrbfWriter::MemberReference(std::int32_t id) {
    Record(NrbfRecordType::MemberReference);
    Int32(id);
}

void NrbfWriter::Nulls(std::int32_t count) {
    if (count <= 0) {
        return;
    }
    if (count == 1) {
        Record(NrbfRecordType::ObjectNull);
    } else if (count < 256) {
        // The count has to fit one byte: 255 does, while 256 would be stored as 0.
        Record(NrbfRecordType::ObjectNullMultiple256);
        U8(static_cast<std::uint8_t>(count));
    } else {
        Record(NrbfRecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void NrbfWriter::MessageEnd() { Record(NrbfRecordType::MessageEnd); }

void NrbfWriter::Boolean(bool value) { U8(value ? 1 : 0); }
void NrbfWriter::Int32(std::int32_t value) { Fixed(static_cast<std::uint32_t>(value), 4); }
// The bit pattern is copied rather than converted, so negative zero and NaN keep their exact bits.
void NrbfWriter::Single(float value) { Fixed(std::bit_cast<std::uint32_t>(value), 4); }
void NrbfWriter::Double(double value) { Fixed(std::bit_cast<std::uint64_t>(value), 8); }

void NrbfWriter::DateTimeValue(const DateTime& value) {
    // Negative ticks would set the top bits and overwrite the kind, so they are refused before the
    // two are combined.
    if (value.ticks < 0 || value.ticks > DateTime::MaxTicks) {
        throw NrbfError("date ticks " + std::to_string(value.ticks) + " out of range");
    }
    std::uint64_t kind = 0;
    if (value.kind == DateTimeKind::Utc) {
        kind = 1;
    } else if (value.kind == DateTimeKind::Local) {
        kind = 2;
    }
    // Five ticks of kind Utc become 0x4000000000000005; a kind that is neither Utc nor Local
    // leaves the top bits 0.
    Fixed(static_cast<std::uint64_t>(value.ticks) | (kind << 62), 8);
}
