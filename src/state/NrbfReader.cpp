/*
 * Turns a byte span into an NrbfGraph in one forward pass and then checks the finished graph as a
 * whole. Run takes the top-level records in a loop; a class record or an array of records is
 * stored as soon as its head is read and leaves a Frame, and Drain then reads the values of the
 * open frames, so nesting grows an explicit stack instead of the call stack. The steps share one
 * byte reader that only moves forward, so the order of the calls is the order of the fields in the
 * stream. References stay bare ids during the pass, because a target may come later; Validate
 * checks them after MessageEnd.
 */
#include "state/NrbfReader.h"

#include "state/NrbfByteReader.h"
#include "state/NrbfError.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

using Graph = NrbfGraph;
using RT = NrbfRecordType;
using BT = NrbfBinaryType;

std::string Id(std::int32_t id) { return std::to_string(id); }

// The class records are numbered 1 to 5 without a gap, so a range test is enough. ClassWithId
// counts as one although it carries no member names of its own.
bool IsClassRecord(std::uint8_t rt) {
    return rt >= static_cast<std::uint8_t>(RT::ClassWithId) &&
           rt <= static_cast<std::uint8_t>(RT::ClassWithMembersAndTypes);
}

// BinaryArray is 7 and stands apart from the three records 15 to 17, hence one equality and one
// range.
bool IsArrayRecord(std::uint8_t rt) {
    return rt == static_cast<std::uint8_t>(RT::BinaryArray) ||
           (rt >= static_cast<std::uint8_t>(RT::ArraySinglePrimitive) &&
            rt <= static_cast<std::uint8_t>(RT::ArraySingleString));
}

// Byte size of a fixed-size primitive; 0 for Char and Decimal, whose size varies.
std::size_t FixedSize(NrbfPrimitive p) {
    // Null and String also give 0, but types read from the stream never carry them, since
    // ReadPrimitiveType(false) rejects both.
    switch (p) {
    case NrbfPrimitive::Boolean:
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::SByte:
        return 1;
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16:
        return 2;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single:
        return 4;
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::UInt64:
    case NrbfPrimitive::Double:
    case NrbfPrimitive::DateTime:
    case NrbfPrimitive::TimeSpan:
        return 8;
    default:
        return 0;
    }
}

// One pending container whose members or elements are still to be read.
struct Frame {
    // One of the two pointers is set, the other null. Both point into graph_.objects, so the
    // parser depends on that container leaving stored objects in place while others are added.
    Graph::ClassObject* object = nullptr; // a class, or else
    Graph::ArrayObject* array = nullptr;  // an array of records
    // Counts down for arrays only; a class frame leaves it 0 and tells its progress from the
    // number of values stored so far.
    std::int64_t remaining = 0;           // its elements still to come
};

class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const NrbfReader::MemberTypeHint& hint) : in_(bytes), hint_(hint) {}

    Graph Run() {
        ReadHeader();
        // A library record has to be followed by a class or array record. The flag stays set over
        // several libraries in a row and makes a string or MessageEnd right after one an error.
        bool afterLibrary = false;
        for (;;) {
            const std::uint8_t rt = in_.U8();
            if (rt == static_cast<std::uint8_t>(RT::BinaryLibrary)) {
                ReadLibrary();
                afterLibrary = true;
                continue;
            }
            if (rt == static_cast<std::uint8_t>(RT::MessageEnd)) {
                if (afterLibrary) {
                    Misplaced(rt, "after a BinaryLibrary record");
                }
                break;
            }
            if (IsClassRecord(rt) || IsArrayRecord(rt)) {
                // This reads the head of the object and perhaps pushes a frame. Drain must run
                // before the next record byte is taken, because the member values follow the head
                // directly.
                ReadObjectRecord(rt);
                Drain();
            } else if (rt == static_cast<std::uint8_t>(RT::BinaryObjectString) && !afterLibrary) {
                ReadString();
            } else {
                // Nulls, references and MemberPrimitiveTyped end here too: they are values, with a
                // place only inside a member or an array.
                Misplaced(rt, "at the top level");
            }
            afterLibrary = false;
        }
        // Bytes after MessageEnd are left unread, as a standard reader leaves them: the stream
        // ended there (another writer may pad the file).
        Validate();
        // Leaves graph_ moved from, so a Parser serves a single Run.
        return std::move(graph_);
    }

private:
    // Codes above 17 are reported as unsupported, known records in the wrong place as misplaced.
    // `where` finishes the sentence, so callers pass a phrase such as "outside an array".
    [[noreturn]] void Misplaced(std::uint8_t rt, const std::string& where) {
        if (rt > static_cast<std::uint8_t>(RT::ArraySingleString)) {
            in_.Fail(std::string("unsupported record ") + NrbfRecordTypeName(rt) + " (" + std::to_string(rt) + ")");
        }
        in_.Fail(std::string("misplaced ") + NrbfRecordTypeName(rt) + " record " + where);
    }

    // Takes 17 bytes: the record type and four Int32 fields.
    void ReadHeader() {
        if (in_.U8() != static_cast<std::uint8_t>(RT::SerializedStreamHeader)) {
            in_.Fail("stream does not start with a SerializedStreamHeader");
        }
        graph_.rootId = in_.I32();
        in_.I32(); // header id: -1 from every writer, not used for streams without headers
        const std::int32_t major = in_.I32();
        const std::int32_t minor = in_.I32();
        if (major != 1 || minor != 0) {
            in_.Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        // AddObject lets no object have id 0, so a root with that id could never arrive.
        if (graph_.rootId == 0) {
            in_.Fail("root id 0");
        }
    }

    // Libraries are kept in a map of their own, so their ids are checked against each other and
    // not against object ids.
    void ReadLibrary() {
        const std::int32_t id = in_.I32();
        std::string name = in_.LengthPrefixedString();
        if (id == 0) {
            in_.Fail("library id 0");
        }
        if (!graph_.libraries.emplace(id, std::move(name)).second) {
            in_.Fail("library id " + Id(id) + " appears twice");
        }
    }

    // Unlike an object, a library may not be named ahead of its record, so this can be checked on
    // the spot instead of in Validate.
    void RequireLibrary(std::int32_t id) {
        if (!graph_.libraries.contains(id)) {
            in_.Fail("library " + Id(id) + " is used before its BinaryLibrary record");
        }
    }

    // Stores an object before its values are read and returns the stored copy, which the caller's
    // frame points to. The id is thus taken while the object is still open, and a nested record
    // that repeats it is a duplicate.
    template <class T> T& AddObject(std::int32_t id, T object) {
        if (id == 0) {
            in_.Fail("object id 0");
        }
        auto [it, added] = graph_.objects.emplace(id, std::move(object));
        if (!added) {
            in_.Fail("object id " + Id(id) + " appears twice");
        }
        return std::get<T>(it->second);
    }

    // Codes run from 1 to 18 with a gap at 4. With false passed, 17 and 18 are refused as well, so
    // what comes out is a type that ReadPrimitive can read, either by size or as text.
    NrbfPrimitive ReadPrimitiveType(bool allowNullAndString) {
        const std::uint8_t code = in_.U8();
        const bool known = code >= 1 && code <= 18 && code != 4;
        if (!known || (!allowNullAndString && code >= 17)) {
            in_.Fail("invalid primitive type " + std::to_string(code));
        }
        return static_cast<NrbfPrimitive>(code);
    }

    // Fixed-size values are kept as raw bits whatever their type, and the code that uses them
    // gives them meaning: a Single of 1.0 leaves 0x3F800000 in `bits`. Char and Decimal fill
    // `text` and leave `bits` 0.
    Graph::Primitive ReadPrimitive(NrbfPrimitive type) {
        Graph::Primitive value{type, 0, {}};
        if (type == NrbfPrimitive::Char) {
            value.text = in_.Utf8Char();
        } else if (type == NrbfPrimitive::Decimal) {
            value.text = in_.LengthPrefixedString();
        } else {
            value.bits = in_.Fixed(FixedSize(type));
        }
        return value;
    }

    // BinaryType and its additional info, for one member or an array's elements.
    std::vector<NrbfMemberType> ReadMemberTypes(std::size_t count) {
        // Each type takes at least one byte, so an impossible count is refused before the vector
        // is allocated.
        in_.RequireItems(count, 1, "member type list");
        std::vector<NrbfMemberType> types(count);
        for (auto& t : types) {
            const std::uint8_t code = in_.U8();
            if (code > static_cast<std::uint8_t>(BT::PrimitiveArray)) {
                in_.Fail("invalid binary type " + std::to_string(code));
            }
            t.binaryType = static_cast<BT>(code);
        }
        // The stream holds all type codes first and all additional info after them, so this must
        // be a second loop. For members of type Int32, String and a library class it holds 0, 1,
        // 4, then the primitive code 8, nothing for the string, then the class name and library
        // id.
        for (auto& t : types) {
            ReadAdditionalInfo(t);
        }
        return types;
    }

    void ReadAdditionalInfo(NrbfMemberType& t) {
        switch (t.binaryType) {
        case BT::Primitive:
        case BT::PrimitiveArray:
            t.primitive = ReadPrimitiveType(false);
            break;
        case BT::SystemClass:
            t.className = in_.LengthPrefixedString();
            break;
        case BT::Class:
            t.className = in_.LengthPrefixedString();
            t.libraryId = in_.I32();
            RequireLibrary(t.libraryId);
            break;
        // String, Object, ObjectArray and StringArray have no additional info; reading a byte here
        // would shift everything after it.
        default:
            break;
        }
    }

    // Returns the object's id instead of putting it in `info`, because later objects may share
    // `info` while the id belongs to this one alone.
    std::int32_t ReadClassInfo(Graph::ClassInfo& info) {
        const std::int32_t id = in_.I32();
        info.name = in_.LengthPrefixedString();
        const std::int32_t count = in_.I32();
        if (count < 0) {
            in_.Fail("negative member count");
        }
        // An empty name still takes its length byte, so one byte per name is the least the list
        // can need.
        in_.RequireItems(static_cast<std::uint64_t>(count), 1, "member list");
        std::unordered_set<std::string> seen;
        for (std::int32_t i = 0; i < count; ++i) {
            info.memberNames.push_back(in_.LengthPrefixedString());
            // Members are later looked up by name, so a name has to be unique within its class.
            if (!seen.insert(info.memberNames.back()).second) {
                in_.Fail("member " + info.memberNames.back() + " of " + info.name + " appears twice");
            }
        }
        return id;
    }

    // Types of a class written without them, from what the reader knows of the class.
    void InferMemberTypes(Graph::ClassInfo& info) {
        // Goes in name order, so that memberTypes[i] belongs to memberNames[i]. A member of
        // unknown type can't be skipped, since nothing in the stream tells where its value ends.
        for (const auto& member : info.memberNames) {
            std::optional<NrbfMemberType> type;
            if (hint_) {
                type = hint_(info.name, member);
            }
            if (!type) {
                in_.Fail("class " + info.name + " is written without member types and member " + member +
                         " is unknown");
            }
            info.memberTypes.push_back(*type);
        }
    }

    // Reads the head of any class record and pushes a frame for its values, reading none of them.
    // The returned id lets a caller that found the record inside a member or element store a
    // Reference to it.
    std::int32_t ReadClassRecord(std::uint8_t rt) {
        std::shared_ptr<const Graph::ClassInfo> shared;
        std::int32_t id;
        if (rt == static_cast<std::uint8_t>(RT::ClassWithId)) {
            id = in_.I32();
            const std::int32_t metadataId = in_.I32();
            const auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) {
                in_.Fail("ClassWithId " + Id(id) + " refers to metadata " + Id(metadataId) +
                         " that no earlier class record carries");
            }
            shared = it->second;
        } else {
            auto info = std::make_shared<Graph::ClassInfo>();
            id = ReadClassInfo(*info);
            info->isSystem = rt == static_cast<std::uint8_t>(RT::SystemClassWithMembers) ||
                             rt == static_cast<std::uint8_t>(RT::SystemClassWithMembersAndTypes);
            info->hasTypes = rt == static_cast<std::uint8_t>(RT::SystemClassWithMembersAndTypes) ||
                             rt == static_cast<std::uint8_t>(RT::ClassWithMembersAndTypes);
            if (info->hasTypes) {
                info->memberTypes = ReadMemberTypes(info->memberNames.size());
            } else {
                InferMemberTypes(*info);
            }
            // The library id comes after the member types in the record, so it can't be read
            // together with the class name.
            if (!info->isSystem) {
                info->libraryId = in_.I32();
                RequireLibrary(info->libraryId);
            }
            shared = info;
        }
        // No reserve for the values: a 9-byte ClassWithId may reuse metadata of thousands of
        // members, and memory must follow the bytes actually read.
        auto& object = AddObject(id, Graph::ClassObject{shared, {}});
        // Only a record that brings its own metadata is entered. A ClassWithId must therefore name
        // the record with the full description, not another ClassWithId.
        if (rt != static_cast<std::uint8_t>(RT::ClassWithId)) {
            metadata_.emplace(id, shared);
        }
        Push(Frame{&object, nullptr, 0});
        return id;
    }

    std::int32_t ReadArrayLength() {
        const std::int32_t length = in_.I32();
        if (length < 0) {
            in_.Fail("negative array length");
        }
        if (length > NrbfReader::MaxArrayLength) {
            in_.Fail("array of " + std::to_string(length) + " elements is longer than allowed");
        }
        return length;
    }

    // Follows the field order of the record: id, array type, rank, all lengths, lower bounds if
    // the type has them, element type. The elements are left to ReadObjectRecord.
    std::int32_t ReadBinaryArray(Graph::ArrayObject& array) {
        const std::int32_t id = in_.I32();
        const std::uint8_t type = in_.U8();
        if (type > static_cast<std::uint8_t>(NrbfArrayType::RectangularOffset)) {
            in_.Fail("invalid array type " + std::to_string(type));
        }
        array.arrayType = static_cast<NrbfArrayType>(type);
        const std::int32_t rank = in_.I32();
        // A jagged array is one-dimensional with arrays as its elements, so it too must have rank
        // 1.
        const bool single = array.arrayType == NrbfArrayType::Single ||
                            array.arrayType == NrbfArrayType::SingleOffset ||
                            array.arrayType == NrbfArrayType::Jagged || array.arrayType == NrbfArrayType::JaggedOffset;
        // 32 is the highest rank a .NET array can have.
        if (rank < 1 || rank > 32 || (single && rank != 1)) {
            in_.Fail("invalid array rank " + std::to_string(rank));
        }
        // Checked after every factor, so it can't overflow: before a multiplication it is at most
        // 65536, and so is the next length. Lengths 300 and 300 pass one by one, but their product
        // 90000 is refused.
        std::int64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            array.lengths.push_back(ReadArrayLength());
            total *= array.lengths.back();
            if (total > NrbfReader::MaxArrayLength) {
                in_.Fail("array of more elements than allowed");
            }
        }
        const bool offset = array.arrayType == NrbfArrayType::SingleOffset ||
                            array.arrayType == NrbfArrayType::JaggedOffset ||
                            array.arrayType == NrbfArrayType::RectangularOffset;
        // Only the offset types store lower bounds. The others get zeros, so lowerBounds has one
        // entry per dimension either way.
        for (std::int32_t i = 0; i < rank; ++i) {
            array.lowerBounds.push_back(offset ? in_.I32() : 0);
        }
        array.elementType = ReadMemberTypes(1).front();
        return id;
    }

    // Reads a class or array record up to the point where its values are records. An array of
    // primitives is finished here, because its elements are bare values of one known type.
    std::int32_t ReadObjectRecord(std::uint8_t rt) {
        if (IsClassRecord(rt)) {
            return ReadClassRecord(rt);
        }
        Graph::ArrayObject array;
        array.record = static_cast<RT>(rt);
        std::int32_t id;
        if (array.record == RT::BinaryArray) {
            id = ReadBinaryArray(array);
        } else {
            id = in_.I32();
            array.lengths = {ReadArrayLength()};
            array.lowerBounds = {0};
            if (array.record == RT::ArraySinglePrimitive) {
                array.elementType = NrbfMemberType::Of(ReadPrimitiveType(false));
            } else if (array.record == RT::ArraySingleString) {
                array.elementType = NrbfMemberType::StringType();
            } else {
                // The default type is Object, which accepts class records, strings and typed
                // primitives as elements.
                array.elementType = {};
            }
        }
        // `array` is moved from after this; the frame below has to point at the stored copy.
        auto& stored = AddObject(id, std::move(array));
        const std::int32_t length = stored.Length();
        if (stored.elementType.binaryType == BT::Primitive) {
            const std::size_t size = FixedSize(stored.elementType.primitive);
            // Checks the length against the bytes left before reserving: 1000 Doubles need 8000
            // bytes. Char and Decimal are counted with their minimum of one byte.
            in_.RequireItems(static_cast<std::uint64_t>(length), size == 0 ? 1 : size, "primitive array");
            stored.elements.reserve(static_cast<std::size_t>(length));
            for (std::int32_t i = 0; i < length; ++i) {
                stored.elements.push_back({ReadPrimitive(stored.elementType.primitive), 1});
            }
        } else if (length > 0) {
            Push(Frame{nullptr, &stored, length});
        }
        return id;
    }

    std::int32_t ReadString() {
        // Read in a statement of its own, because the language does not fix the order in which the
        // arguments below are evaluated.
        const std::int32_t id = in_.I32();
        AddObject(id, Graph::StringObject{in_.LengthPrefixedString()});
        return id;
    }

    // Classes and arrays count alike, and the top-level object takes the first level, so the 65th
    // open container is refused.
    void Push(Frame frame) {
        if (stack_.size() >= NrbfReader::MaxNesting) {
            in_.Fail("objects nested deeper than allowed");
        }
        stack_.push_back(frame);
    }

    // Reads the members and elements of every open container, innermost first.
    void Drain() {
        // Reads one value per turn. A value that opens a nested object puts its frame on top, so
        // the next turn goes on inside it, and the parent continues after the pop. That is the
        // order of the stream, where nested values come right after the nested head.
        while (!stack_.empty()) {
            // Valid only until ReadRecordValue pushes a frame, which may move the vector's
            // contents. What is needed after that call is copied out first.
            Frame& top = stack_.back();
            if (top.object != nullptr) {
                Graph::ClassObject* object = top.object;
                // The number of values stored so far is also the index of the next member.
                const std::size_t index = object->values.size();
                if (index == object->info->memberTypes.size()) {
                    stack_.pop_back();
                    continue;
                }
                const NrbfMemberType& type = object->info->memberTypes[index];
                if (type.binaryType == BT::Primitive) {
                    object->values.emplace_back(ReadPrimitive(type.primitive));
                } else {
                    // The reference is stored once the nested head is read, so the index already
                    // stands at the next member when this frame is on top again.
                    object->values.push_back(ReadRecordValue(type, 0).value); // may push a frame
                }
            } else {
                if (top.remaining == 0) {
                    stack_.pop_back();
                    continue;
                }
                Graph::ArrayObject* array = top.array;
                const std::int64_t remaining = top.remaining;
                Graph::Element element = ReadRecordValue(array->elementType, remaining); // may push
                // The push may have moved the frames and put another on top, so this one is found
                // again through its array. A run of 4 nulls with 10 elements left leaves 6.
                stack_[IndexOf(array)].remaining -= element.count;
                array->elements.push_back(std::move(element));
            }
        }
    }

    // Searches from the top: reading one value pushes at most one frame, so the array's frame is
    // the last or the one before it.
    std::size_t IndexOf(const Graph::ArrayObject* array) const {
        for (std::size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].array == array) {
                return i;
            }
        }
        throw NrbfError("internal: array frame lost");
    }

    // A member or element value written as a record. `arrayRemaining` > 0 inside an array, where
    // null runs may stand for several elements.
    Graph::Element ReadRecordValue(const NrbfMemberType& declared, std::int64_t arrayRemaining) {
        // As at the top level, libraries may come first, but here only a class record may follow
        // them.
        bool afterLibrary = false;
        for (;;) {
            const std::uint8_t rt = in_.U8();
            if (rt == static_cast<std::uint8_t>(RT::BinaryLibrary)) {
                ReadLibrary();
                afterLibrary = true;
                continue;
            }
            if (IsClassRecord(rt)) {
                if (!AllowsClass(declared)) {
                    Misplaced(rt, "where a " + Describe(declared) + " is declared");
                }
                return {Graph::Reference{ReadClassRecord(rt)}, 1};
            }
            if (afterLibrary) {
                Misplaced(rt, "after a BinaryLibrary record");
            }
            return ReadPlainValue(rt, declared, arrayRemaining);
        }
    }

    Graph::Element ReadPlainValue(std::uint8_t rt, const NrbfMemberType& declared, std::int64_t arrayRemaining) {
        switch (static_cast<RT>(rt)) {
        case RT::ObjectNull:
            return {Graph::Null{}, 1};
        case RT::ObjectNullMultiple256:
        case RT::ObjectNullMultiple: {
            // Members pass 0: each takes exactly one value, so a run has no meaning there.
            if (arrayRemaining == 0) {
                Misplaced(rt, "outside an array");
            }
            const std::int64_t count =
                rt == static_cast<std::uint8_t>(RT::ObjectNullMultiple256) ? in_.U8() : in_.I32();
            // Keeps the sum of the element counts equal to the array's length, and a count of 0
            // from making a turn of Drain without progress.
            if (count < 1 || count > arrayRemaining) {
                in_.Fail("null run of " + std::to_string(count) + " does not fit the " +
                         std::to_string(arrayRemaining) + " elements left");
            }
            return {Graph::Null{}, static_cast<std::int32_t>(count)};
        }
        // Only the id is noted. The target may not have been read yet, so neither its existence
        // nor its type can be compared with the declaration here.
        case RT::MemberReference: {
            const std::int32_t id = in_.I32();
            if (id == 0) {
                in_.Fail("reference to object id 0");
            }
            return {Graph::Reference{id}, 1};
        }
        case RT::BinaryObjectString:
            if (declared.binaryType != BT::String && declared.binaryType != BT::Object) {
                Misplaced(rt, "where a " + Describe(declared) + " is declared");
            }
            return {Graph::Reference{ReadString()}, 1};
        case RT::MemberPrimitiveTyped:
            if (declared.binaryType != BT::Object) {
                Misplaced(rt, "where a " + Describe(declared) + " is declared");
            }
            // A primitive in an Object member brings its own type code, since the declaration
            // doesn't give one.
            return {ReadPrimitive(ReadPrimitiveType(false)), 1};
        // Array records end here as well: a member that holds an array stores a reference, and the
        // array stands at the top level.
        default:
            Misplaced(rt, "where a value is expected");
        }
    }

    // Looks only at the kind of declaration; the class name written in the record is not compared
    // with the declared one.
    static bool AllowsClass(const NrbfMemberType& t) {
        return t.binaryType == BT::Object || t.binaryType == BT::Class || t.binaryType == BT::SystemClass;
    }

    static std::string Describe(const NrbfMemberType& t) {
        switch (t.binaryType) {
        case BT::Primitive:
            return NrbfPrimitiveName(t.primitive);
        case BT::String:
            return "String";
        case BT::Object:
            return "Object";
        case BT::SystemClass:
        case BT::Class:
            return "class " + t.className;
        case BT::ObjectArray:
            return "Object array";
        case BT::StringArray:
            return "String array";
        case BT::PrimitiveArray:
            return std::string(NrbfPrimitiveName(t.primitive)) + " array";
        }
        return "value";
    }

    // Appends without clearing, so callers pass an empty vector. An id referred to twice appears
    // twice, and a string adds nothing.
    static void CollectReferences(const Graph::Object& object, std::vector<std::int32_t>& out) {
        const auto add = [&out](const Graph::Value& v) {
            if (const auto* r = std::get_if<Graph::Reference>(&v)) {
                out.push_back(r->id);
            }
        };
        if (const auto* c = std::get_if<Graph::ClassObject>(&object)) {
            for (const auto& v : c->values) {
                add(v);
            }
        }
        if (const auto* a = std::get_if<Graph::ArrayObject>(&object)) {
            for (const auto& e : a->elements) {
                add(e.value);
            }
        }
    }

    void Validate() {
        if (!graph_.objects.contains(graph_.rootId)) {
            throw NrbfError("root object " + Id(graph_.rootId) + " never comes");
        }
        std::vector<std::int32_t> refs;
        for (const auto& [id, object] : graph_.objects) {
            refs.clear();
            CollectReferences(object, refs);
            for (const auto r : refs) {
                if (!graph_.objects.contains(r)) {
                    throw NrbfError("object " + Id(id) + " refers to object " + Id(r) + " that never comes");
                }
            }
        }
        // Must come after the loop above, because the walk fetches every child with at() and needs
        // each id to exist.
        RejectCycles();
    }

    // Depth-first walk from the root without recursion; meeting an object still on the path is a cycle.
    void RejectCycles() const {
        struct Step {
            std::int32_t id;
            std::vector<std::int32_t> children;
            std::size_t next = 0;
        };
        // An id not in the map has not been met yet. With 1 referring to 2 and 3, and 2 to 3,
        // object 3 is already false when 1 reaches it, so sharing is accepted and 3 is walked
        // once. If 3 referred to 1, it would find true, a cycle.
        std::unordered_map<std::int32_t, bool> onPath; // true while on the path, false when done
        std::vector<Step> path;
        const auto enter = [&](std::int32_t id) {
            Step step{id, {}, 0};
            CollectReferences(graph_.objects.at(id), step.children);
            onPath[id] = true;
            path.push_back(std::move(step));
        };
        enter(graph_.rootId);
        while (!path.empty()) {
            Step& step = path.back();
            if (step.next == step.children.size()) {
                onPath[step.id] = false;
                path.pop_back();
                continue;
            }
            // `next` moves on before enter is called, because enter appends to `path` and may
            // leave `step` dangling.
            const std::int32_t child = step.children[step.next++];
            const auto it = onPath.find(child);
            if (it == onPath.end()) {
                enter(child);
            } else if (it->second) {
                throw NrbfError("cycle: object " + Id(step.id) + " refers back to object " + Id(child));
            }
        }
    }

    NrbfByteReader in_;
    // Held by reference, so the hint must outlive the parser; Read passes the reader's own member.
    const NrbfReader::MemberTypeHint& hint_;
    Graph graph_;
    // Keyed by the id of the object whose record carried the description. Shared ownership lets
    // the objects keep it after the parser is gone.
    std::unordered_map<std::int32_t, std::shared_ptr<const Graph::ClassInfo>> metadata_;
    std::vector<Frame> stack_;
};

} // namespace

// Each call has its own Parser and changes nothing in the reader, so one NrbfReader can read many
// streams.
NrbfGraph NrbfReader::Read(std::span<const std::uint8_t> bytes) const { return Parser(bytes, hint_).Run(); }
