#pragma once
// What NrbfReader makes of one stream: every object by its id, the libraries, and the root id.
// Shape-independent, so the inspector can print any stream; NrbfRecords turns it into the game's
// records. Nested (inline) objects are stored like the others and referenced by their id.

#include "state/NrbfMemberType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

class NrbfGraph {
public:
    struct Null {};
    // A primitive value: the raw little-endian bits for fixed-size types, the text for Char
    // (one UTF-8 character) and Decimal (its invariant-culture digits).
    struct Primitive {
        NrbfPrimitive type = NrbfPrimitive::Int32;
        std::uint64_t bits = 0;
        std::string text;
    };
    struct Reference {
        std::int32_t id = 0;
    };
    using Value = std::variant<Null, Primitive, Reference>;

    // Metadata of a class record; shared by the ClassWithId records that reuse it.
    struct ClassInfo {
        std::string name;
        std::vector<std::string> memberNames;
        std::vector<NrbfMemberType> memberTypes;
        bool isSystem = false;      // SystemClass... records have no library
        bool hasTypes = false;      // ...WithMembersAndTypes; otherwise the types were inferred
        std::int32_t libraryId = 0; // when !isSystem
    };
    struct ClassObject {
        std::shared_ptr<const ClassInfo> info;
        std::vector<Value> values; // in stored member order
    };
    struct StringObject {
        std::string text;
    };
    // One run of elements: `count` copies of `value` (more than one only for null runs).
    struct Element {
        Value value;
        std::int32_t count = 1;
    };
    struct ArrayObject {
        NrbfRecordType record = NrbfRecordType::BinaryArray;
        NrbfArrayType arrayType = NrbfArrayType::Single;
        std::vector<std::int32_t> lengths;
        std::vector<std::int32_t> lowerBounds;
        NrbfMemberType elementType;
        std::vector<Element> elements; // null runs kept as runs, so memory follows the bytes
        std::int32_t Length() const;   // total element count
    };
    using Object = std::variant<ClassObject, StringObject, ArrayObject>;

    std::int32_t rootId = 0;
    std::map<std::int32_t, std::string> libraries;
    std::unordered_map<std::int32_t, Object> objects;

    // The object of that id; throws NrbfError when there is none.
    const Object& At(std::int32_t id) const;
    const Object& Root() const { return At(rootId); }
};
