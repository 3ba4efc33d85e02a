#pragma once
// The format's enumerations ([MS-NRBF] 2.1.2) and the declared type of one class member or array
// element, shared by NrbfReader, NrbfWriter and NrbfRecords.

#include <cstdint>
#include <string>

enum class NrbfRecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitive : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// BinaryType plus its additional info: the primitive of Primitive and PrimitiveArray, the class
// name of SystemClass and Class, and the library id of Class.
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::Null;
    std::string className;
    std::int32_t libraryId = 0;

    static NrbfMemberType Of(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, 0}; }
    static NrbfMemberType ArrayOf(NrbfPrimitive p) { return {NrbfBinaryType::PrimitiveArray, p, {}, 0}; }
    static NrbfMemberType StringType() { return {NrbfBinaryType::String, NrbfPrimitive::Null, {}, 0}; }
    static NrbfMemberType ClassType(std::string name, std::int32_t library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::Null, std::move(name), library};
    }

    friend bool operator==(const NrbfMemberType&, const NrbfMemberType&) = default;
};

// Human-readable names for messages and the inspector.
const char* NrbfPrimitiveName(NrbfPrimitive p);
const char* NrbfRecordTypeName(std::uint8_t recordType);
