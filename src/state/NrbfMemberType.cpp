/*
 * Translates the format's numeric codes into names for error messages and printed output. Both
 * functions return pointers to string literals, so callers need not free or copy them, and both
 * answer an unknown code with a fallback text instead of failing.
 */
#include "state/NrbfMemberType.h"

#include <array>

// The switch has no default, so a compiler that warns about unhandled enumerators can point out
// one added later without a name.
const char* NrbfPrimitiveName(NrbfPrimitive p) {
    switch (p) {
    case NrbfPrimitive::Boolean:
        return "Boolean";
    case NrbfPrimitive::Byte:
        return "Byte";
    case NrbfPrimitive::Char:
        return "Char";
    case NrbfPrimitive::Decimal:
        return "Decimal";
    case NrbfPrimitive::Double:
        return "Double";
    case NrbfPrimitive::Int16:
        return "Int16";
    case NrbfPrimitive::Int32:
        return "Int32";
    case NrbfPrimitive::Int64:
        return "Int64";
    case NrbfPrimitive::SByte:
        return "SByte";
    case NrbfPrimitive::Single:
        return "Single";
    case NrbfPrimitive::TimeSpan:
        return "TimeSpan";
    case NrbfPrimitive::DateTime:
        return "DateTime";
    case NrbfPrimitive::UInt16:
        return "UInt16";
    case NrbfPrimitive::UInt32:
        return "UInt32";
    case NrbfPrimitive::UInt64:
        return "UInt64";
    case NrbfPrimitive::Null:
        return "Null";
    case NrbfPrimitive::String:
        return "String";
    }
    // Reached when the value matches no enumerator, such as 4, which NrbfPrimitive leaves out.
    return "unknown primitive";
}

// Takes the raw byte instead of the enum, so a code read from a damaged stream can be named before
// anyone has checked it.
const char* NrbfRecordTypeName(std::uint8_t recordType) {
    // The position in the table is the record code, so the order has to follow NrbfRecordType:
    // index 9 must stay MemberReference.
    static constexpr std::array<const char*, 18> names = {"SerializedStreamHeader",
                                                          "ClassWithId",
                                                          "SystemClassWithMembers",
                                                          "ClassWithMembers",
                                                          "SystemClassWithMembersAndTypes",
                                                          "ClassWithMembersAndTypes",
                                                          "BinaryObjectString",
                                                          "BinaryArray",
                                                          "MemberPrimitiveTyped",
                                                          "MemberReference",
                                                          "ObjectNull",
                                                          "MessageEnd",
                                                          "BinaryLibrary",
                                                          "ObjectNullMultiple256",
                                                          "ObjectNullMultiple",
                                                          "ArraySinglePrimitive",
                                                          "ArraySingleObject",
                                                          "ArraySingleString"};
    if (recordType < names.size()) {
        return names[recordType];
    }
    // Codes 21 and 22 belong to the format but have no enumerator here; naming them lets the
    // reader's message say which record it does not support. Codes 18 to 20 fall through to the
    // unknown text.
    if (recordType == 21) {
        return "MethodCall";
    }
    if (recordType == 22) {
        return "MethodReturn";
    }
    return "unknown record";
}
