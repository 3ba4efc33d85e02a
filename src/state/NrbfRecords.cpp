/*
 * Converts the game's records to NRBF streams and back, driven by one schema of names and kinds
 * per record type. The same schema gives the written member list, the checks made when decoding
 * and the type hint for the reader, so these can't drift apart. Decoding goes from bytes to a
 * graph, to a root checked for its type, to Fields, which finds members by name, and finally to a
 * C++ record that no longer needs the graph. Encoding writes straight through an NrbfWriter in
 * stream order: header, root, values, the arrays held back until Flush, then MessageEnd. One
 * counter per stream numbers the objects that come after the root.
 */
#include "state/NrbfRecords.h"

#include "state/NrbfError.h"
#include "state/NrbfReader.h"
#include "state/NrbfWriter.h"

#include <array>
#include <bit>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

using Graph = NrbfGraph;
using BT = NrbfBinaryType;
using P = NrbfPrimitive;
using R = NrbfRecords;

// The fixed numbering of a stream with a library. WithWrittenMembers puts LibraryId into the
// cached member types, so an encoder that uses them must write its library under this id.
constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2; // the library takes the next id after the root
constexpr std::int32_t FirstFreeId = 3;

// The kinds up to DateTime are primitives whose bytes stand in the member's place; the last three
// are stored as records. PrimitiveOf draws that line.
enum class Kind { Bool, Int32, Single, Double, DateTime, String, DoubleArray, CellState };

// How a member of each C++ type is stored.
template <class T> constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return Kind::Bool;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return Kind::Int32;
    } else if constexpr (std::is_same_v<T, float>) {
        return Kind::Single;
    } else if constexpr (std::is_same_v<T, double>) {
        return Kind::Double;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return Kind::DateTime;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        // The optional tells a null string from an empty one, as the format does.
        return Kind::String;
    } else if constexpr (std::is_same_v<T, std::optional<std::vector<double>>>) {
        return Kind::DoubleArray;
    } else {
        // A field of any other type stops the build here. A new type needs a Kind, a branch in
        // TypeOf and DeclaredTypeFits, and one each in Fields::Read and ValueWriter::Value.
        static_assert(std::is_same_v<T, ClsPlayModel::CellState>, "no stored form for this member type");
        return Kind::CellState;
    }
}

struct Member {
    // A view, not a copy: schemas live in static storage, so the text has to live as long as they
    // do.
    std::string_view name;
    Kind kind;
};

struct Schema {
    std::string_view type;
    // Also the order in which the members are declared in the stream. ValueWriter::Members writes
    // bare values, so ForEachField and VisitFields must go through a record in the same order.
    std::vector<Member> fields;
    // The members as the encoders write them (class types in the game's library), made once
    // with the schema, so that a save builds no member list of its own.
    std::vector<NrbfWriter::Member> written;
    // The declared type of an array of these records.
    NrbfMemberType element;
};

// Declared ahead for WithWrittenMembers; the body needs TypeOf, which comes later.
std::vector<NrbfWriter::Member> MembersOf(const Schema& schema, std::int32_t library);

// `type` and `fields` must be filled in before the call, since the other two parts are derived
// from them.
Schema WithWrittenMembers(Schema schema) {
    schema.written = MembersOf(schema, LibraryId);
    schema.element = NrbfMemberType::ClassType(std::string(schema.type), LibraryId);
    return schema;
}

// The class name each record is written under.
template <class Record> constexpr std::string_view StoredType();
// The template above has no body, so a record type without a line here can't be given a schema.
template <> constexpr std::string_view StoredType<PlaySettingStru>() { return R::PlaySettingType; }
template <> constexpr std::string_view StoredType<SoundSettingStru>() { return R::SoundSettingType; }
template <> constexpr std::string_view StoredType<GamePlayInfoS>() { return R::GamePlayInfoType; }
template <> constexpr std::string_view StoredType<GameRankInfo>() { return R::RankType; }
template <> constexpr std::string_view StoredType<ADInfoStru>() { return R::TimerType; }
template <> constexpr std::string_view StoredType<R::Cell>() { return R::CellType; }

// A record's class record: its stored name and the members of its field table.
template <class Record> const Schema& SchemaOf() {
    // Built on first use, once per record type. The reference stays good afterwards, which lets
    // Fields and ClassHeaderWriter hold on to it.
    static const Schema s = [] {
        Schema schema{StoredType<Record>(), {}, {}, {}};
        ForEachField<Record>([&schema](const auto& field) {
            schema.fields.push_back({field.name, KindOf<typename std::decay_t<decltype(field)>::Type>()});
        });
        return WithWrittenMembers(std::move(schema));
    }();
    return s;
}

// The boxed forms of the enumeration and of the undo count, which are no records of the game.
const Schema& CellStateSchema() {
    // value__ is the name .NET gives to the field that holds an enumeration's number.
    static const Schema s = WithWrittenMembers({R::CellStateType, {{"value__", Kind::Int32}}, {}, {}});
    return s;
}
const Schema& Int32Schema() {
    // m_value is the field inside .NET's own System.Int32, which shows up because the boxed number
    // is written as a class.
    static const Schema s = WithWrittenMembers({R::Int32Type, {{"m_value", Kind::Int32}}, {}, {}});
    return s;
}

// Searched by GameMemberType. A new record type has to be added here too, or the reader rejects
// its streams when they come without member types.
const std::array<const Schema*, 8>& AllSchemas() {
    static const std::array<const Schema*, 8> all = {&SchemaOf<PlaySettingStru>(), &SchemaOf<SoundSettingStru>(),
                                                     &SchemaOf<GamePlayInfoS>(),   &SchemaOf<GameRankInfo>(),
                                                     &SchemaOf<ADInfoStru>(),      &SchemaOf<R::Cell>(),
                                                     &CellStateSchema(),           &Int32Schema()};
    return all;
}

// Null stands for "not a primitive" here, and IsPrimitive relies on that.
P PrimitiveOf(Kind kind) {
    switch (kind) {
    case Kind::Bool:
        return P::Boolean;
    case Kind::Int32:
        return P::Int32;
    case Kind::Single:
        return P::Single;
    case Kind::Double:
        return P::Double;
    case Kind::DateTime:
        return P::DateTime;
    default:
        return P::Null;
    }
}

bool IsPrimitive(Kind kind) { return PrimitiveOf(kind) != P::Null; }

// `library` ends up only in the type of the enumeration, the one kind that is a class of the game.
NrbfMemberType TypeOf(Kind kind, std::int32_t library) {
    if (IsPrimitive(kind)) {
        return NrbfMemberType::Of(PrimitiveOf(kind));
    }
    if (kind == Kind::String) {
        return NrbfMemberType::StringType();
    }
    if (kind == Kind::DoubleArray) {
        return NrbfMemberType::ArrayOf(P::Double);
    }
    return NrbfMemberType::ClassType(std::string(R::CellStateType), library);
}

std::vector<NrbfWriter::Member> MembersOf(const Schema& schema, std::int32_t library) {
    std::vector<NrbfWriter::Member> members;
    for (const auto& f : schema.fields) {
        members.push_back({std::string(f.name), TypeOf(f.kind, library)});
    }
    return members;
}

// ---- decoding ----

const Graph::Object& Resolve(const Graph& graph, const Graph::Value& value, std::string_view what) {
    // A null is no reference either, so a caller that allows nulls must test for them before this.
    const auto* ref = std::get_if<Graph::Reference>(&value);
    if (ref == nullptr) {
        throw NrbfError(std::string(what) + " is not an object");
    }
    // The reader has already refused references to objects that never come, so an id found in the
    // graph has its object.
    return graph.At(ref->id);
}

// Names are compared with TypeNameIs, so a namespace in front of the class name is accepted.
// `what` serves only the messages.
const Graph::ClassObject& ExpectClass(const Graph::Object& object, std::string_view type, std::string_view what) {
    const auto* c = std::get_if<Graph::ClassObject>(&object);
    if (c == nullptr) {
        throw NrbfError(std::string(what) + ": expected " + std::string(type) + ", found an array or string");
    }
    if (!R::TypeNameIs(c->info->name, type)) {
        throw NrbfError(std::string(what) + ": expected " + std::string(type) + ", found " + c->info->name);
    }
    return *c;
}

// The integer types another writer may store an Int32 member as; a value that fits in an Int32
// is read without loss.
bool IsInteger(P type) {
    switch (type) {
    case P::Byte:
    case P::SByte:
    case P::Int16:
    case P::UInt16:
    case P::Int32:
    case P::UInt32:
    case P::Int64:
    case P::UInt64:
        return true;
    default:
        return false;
    }
}

// The value of an integer primitive, sign-extended from its width; nullopt when it does not fit
// in 64 signed bits (a UInt64 past Int64's range).
std::optional<std::int64_t> IntegerValue(const Graph::Primitive& p) {
    // The bits arrive zero-extended, so a signed type has to be narrowed to its own width before
    // it is widened. An Int16 of -2 arrives as 0xFFFE, which is 65534, and becomes -2 only through
    // the cast to int16_t.
    switch (p.type) {
    case P::SByte:
        return static_cast<std::int8_t>(static_cast<std::uint8_t>(p.bits));
    case P::Int16:
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p.bits));
    case P::Int32:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p.bits));
    case P::Int64:
        return static_cast<std::int64_t>(p.bits);
    case P::UInt64:
        if (p.bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(p.bits);
    default: // Byte, UInt16, UInt32: the bits as read, zero-extended
        return static_cast<std::int64_t>(p.bits);
    }
}

// Judges the declaration in the class record; the accessors of Fields check the value itself
// afterwards.
bool DeclaredTypeFits(const NrbfMemberType& declared, Kind kind) {
    if (declared.binaryType == BT::Object) {
        return true; // the value itself is checked
    }
    if (kind == Kind::Int32) {
        // Any integer type will do here, because Int32() checks the value's range. The other
        // primitives must match exactly, so a Single is not taken for a Double.
        return declared.binaryType == BT::Primitive && IsInteger(declared.primitive);
    }
    if (IsPrimitive(kind)) {
        return declared.binaryType == BT::Primitive && declared.primitive == PrimitiveOf(kind);
    }
    if (kind == Kind::String) {
        return declared.binaryType == BT::String;
    }
    if (kind == Kind::DoubleArray) {
        return declared.binaryType == BT::PrimitiveArray && declared.primitive == P::Double;
    }
    return declared.binaryType == BT::Class && R::TypeNameIs(declared.className, R::CellStateType);
}

// The members of one class record, matched by name against the schema; a missing, unknown or
// differently declared member rejects the stream.
class Fields {
public:
    // Equal counts, unique names (the reader refuses duplicates) and every schema name found
    // together mean that both sides have the same members. With a schema of a and b, a stream with
    // b, a passes, while a, c fails on the missing b. All three arguments are kept by reference
    // and must outlive this object.
    Fields(const Graph& graph, const Graph::ClassObject& object, const Schema& schema)
        : graph_(graph), object_(object), schema_(schema) {
        const auto& names = object.info->memberNames;
        if (names.size() != schema.fields.size() || object.values.size() != names.size()) {
            throw NrbfError(Where() + "has " + std::to_string(names.size()) + " members, expected " +
                            std::to_string(schema.fields.size()));
        }
        for (const auto& f : schema.fields) {
            const std::size_t i = IndexOf(f.name);
            if (!DeclaredTypeFits(object.info->memberTypes[i], f.kind)) {
                throw NrbfError(Where() + "member " + std::string(f.name) + " is declared with another type");
            }
        }
    }

    // The value carries its own type, which matters for a member declared Object, where the
    // constructor could not check it. Nulls and references fail here as well.
    const Graph::Primitive& Primitive(std::string_view name, P type) const {
        const auto* p = std::get_if<Graph::Primitive>(&Value(name));
        if (p == nullptr || p->type != type) {
            throw NrbfError(Where() + "member " + std::string(name) + " is not a " + NrbfPrimitiveName(type));
        }
        return *p;
    }
    bool Bool(std::string_view name) const { return Primitive(name, P::Boolean).bits != 0; }
    std::int32_t Int32(std::string_view name) const {
        const auto* p = std::get_if<Graph::Primitive>(&Value(name));
        if (p == nullptr || !IsInteger(p->type)) {
            throw NrbfError(Where() + "member " + std::string(name) + " is not a " + NrbfPrimitiveName(P::Int32));
        }
        // The range is tested on the 64-bit value before narrowing: an Int64 holding 5 is read as
        // 5, a UInt32 holding 4294967295 is refused. If even 64 signed bits are too few there is
        // no value, and the message prints the raw bits.
        const std::optional<std::int64_t> value = IntegerValue(*p);
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max()) {
            throw NrbfError(Where() + "member " + std::string(name) + " holds " + NrbfPrimitiveName(p->type) + " " +
                            (value ? std::to_string(*value) : std::to_string(p->bits)) + ", beyond an " +
                            NrbfPrimitiveName(P::Int32));
        }
        return static_cast<std::int32_t>(*value);
    }
    float Single(std::string_view name) const {
        // The float sits in the low 32 bits and must be reinterpreted, not converted: 0x3F800000
        // is 1.0, while a numeric cast would give 1065353216.
        return std::bit_cast<float>(static_cast<std::uint32_t>(Primitive(name, P::Single).bits));
    }
    double Double(std::string_view name) const { return std::bit_cast<double>(Primitive(name, P::Double).bits); }
    DateTime Date(std::string_view name) const { return R::DateTimeFromBits(Primitive(name, P::DateTime).bits); }

    std::optional<std::string> String(std::string_view name) const {
        const Graph::Value& v = Value(name);
        if (std::holds_alternative<Graph::Null>(v)) {
            return std::nullopt;
        }
        const auto* s = std::get_if<Graph::StringObject>(&Resolve(graph_, v, name));
        if (s == nullptr) {
            throw NrbfError(Where() + "member " + std::string(name) + " is not a string");
        }
        // Copied out, because the graph ends with the decoding function.
        return s->text;
    }

    // Defined further down, after Elements, which it uses.
    std::optional<std::vector<double>> Doubles(std::string_view name) const;

    ClsPlayModel::CellState State(std::string_view name) const {
        // An enumeration value is an object of its own with the single member value__, so a second
        // Fields checks it like any other record.
        const auto& e = ExpectClass(Resolve(graph_, Value(name), name), R::CellStateType, name);
        return static_cast<ClsPlayModel::CellState>(Fields(graph_, e, CellStateSchema()).Int32("value__"));
    }

    // The member `name` as a field of type T.
    template <class T> T Read(std::string_view name) const {
        // The branch is chosen at compile time. With a plain if, every return would have to
        // convert to T, and the template would not compile.
        constexpr Kind kind = KindOf<T>();
        if constexpr (kind == Kind::Bool) {
            return Bool(name);
        } else if constexpr (kind == Kind::Int32) {
            return Int32(name);
        } else if constexpr (kind == Kind::Single) {
            return Single(name);
        } else if constexpr (kind == Kind::Double) {
            return Double(name);
        } else if constexpr (kind == Kind::DateTime) {
            return Date(name);
        } else if constexpr (kind == Kind::String) {
            return String(name);
        } else if constexpr (kind == Kind::DoubleArray) {
            return Doubles(name);
        } else {
            return State(name);
        }
    }

private:
    std::string Where() const { return std::string(schema_.type) + ": "; }

    // Gives the position in the stream's member order, which may differ from the schema's. Once
    // the constructor has passed, it finds every name of the schema.
    std::size_t IndexOf(std::string_view name) const {
        const auto& names = object_.info->memberNames;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                return i;
            }
        }
        throw NrbfError(Where() + "member " + std::string(name) + " is missing");
    }

    // Indexes values with a position among the names; the constructor has checked that both lists
    // have the same length.
    const Graph::Value& Value(std::string_view name) const { return object_.values[IndexOf(name)]; }

    const Graph& graph_;
    const Graph::ClassObject& object_;
    const Schema& schema_;
};

// A one-dimensional array with lower bound 0, as the game's array types require; null runs expanded.
std::vector<const Graph::Value*> Elements(const Graph::ArrayObject& array, std::string_view what) {
    if (array.lengths.size() != 1 || array.lowerBounds.front() != 0) {
        throw NrbfError(std::string(what) + ": not a one-dimensional array from index 0");
    }
    // The pointers lead into the graph and are good only while it lives. A run of three nulls
    // gives the same pointer three times, so positions here match the array's indices.
    std::vector<const Graph::Value*> out;
    out.reserve(static_cast<std::size_t>(array.Length())); // bounded by NrbfReader::MaxArrayLength
    for (const auto& e : array.elements) {
        for (std::int32_t i = 0; i < e.count; ++i) {
            out.push_back(&e.value);
        }
    }
    return out;
}

std::optional<std::vector<double>> Fields::Doubles(std::string_view name) const {
    const Graph::Value& v = Value(name);
    if (std::holds_alternative<Graph::Null>(v)) {
        return std::nullopt;
    }
    const auto* a = std::get_if<Graph::ArrayObject>(&Resolve(graph_, v, name));
    // With a declared element type of Double, the reader has stored each element as a primitive of
    // that type, so the bits below can be reinterpreted without another look at the type.
    if (a == nullptr || a->elementType.binaryType != BT::Primitive || a->elementType.primitive != P::Double) {
        throw NrbfError(Where() + "member " + std::string(name) + " is not an array of Double");
    }
    std::vector<double> values;
    for (const Graph::Value* e : Elements(*a, name)) {
        const auto* p = std::get_if<Graph::Primitive>(e);
        if (p == nullptr) {
            throw NrbfError(Where() + "member " + std::string(name) + " holds a null");
        }
        values.push_back(std::bit_cast<double>(p->bits));
    }
    return values;
}

// The root must be a class record of the schema's type.
Fields RootFields(const Graph& graph, const Schema& schema) {
    // The result refers into `graph`, so the caller must keep the graph in a variable for as long
    // as it uses the fields.
    return Fields(graph, ExpectClass(graph.Root(), schema.type, "root"), schema);
}

// The root must be an array of the given class; returns its elements.
std::vector<const Graph::Value*> RootElements(const Graph& graph, std::string_view elementType) {
    const auto* a = std::get_if<Graph::ArrayObject>(&graph.Root());
    const std::string expected = "an array of " + std::string(elementType);
    if (a == nullptr) {
        throw NrbfError("root: expected " + expected + ", found a class or string");
    }
    const auto& t = a->elementType;
    const bool classElements = t.binaryType == BT::Class || t.binaryType == BT::SystemClass;
    // Goes by the declared element type, so an empty array of the right class passes and gives no
    // elements. The elements' own classes are left to the caller.
    if (a->record != NrbfRecordType::BinaryArray || !classElements || !R::TypeNameIs(t.className, elementType)) {
        throw NrbfError("root: expected " + expected + ", found an array of " +
                        (classElements ? t.className : std::string("another element type")));
    }
    return Elements(*a, "root");
}

// A record from its class record, field by field in stored order.
template <class Record> Record RecordFrom(const Fields& f) {
    Record record{};
    // `value` is a reference to the record's own field, so the assignment fills the record, and
    // its type picks the branch in Read.
    VisitFields(record,
                [&f](std::string_view name, auto& value) { value = f.Read<std::decay_t<decltype(value)>>(name); });
    return record;
}

template <class Record> Record DecodeRecord(std::span<const std::uint8_t> bytes) {
    // Kept in a local because the Fields below hold references into it; RecordFrom copies
    // everything out before it goes.
    const Graph graph = R::ReadGraph(bytes);
    return RecordFrom<Record>(RootFields(graph, SchemaOf<Record>()));
}

template <class Record> std::vector<Record> DecodeValueArray(std::span<const std::uint8_t> bytes) {
    const Graph graph = R::ReadGraph(bytes);
    const Schema& schema = SchemaOf<Record>();
    std::vector<Record> rows;
    for (const Graph::Value* e : RootElements(graph, schema.type)) {
        // Rows are value types and have no empty form in the result, unlike the cells in
        // DecodeBoard.
        if (std::holds_alternative<Graph::Null>(*e)) {
            throw NrbfError("root: a null row in an array of " + std::string(schema.type));
        }
        const auto& row = ExpectClass(Resolve(graph, *e, "row"), schema.type, "row");
        rows.push_back(RecordFrom<Record>(Fields(graph, row, schema)));
    }
    return rows;
}

// ---- encoding ----

// A stream whose root is one class record of the game's library.
class RecordStream {
public:
    // Leaves the writer at the point where the root's member values are due. The owner must write
    // them next, in the order of schema.written.
    RecordStream(const std::string& library, const Schema& schema) {
        w.Header(RootId);
        w.Library(LibraryId, library);
        w.ClassWithMembersAndTypes(RootId, schema.type, schema.written, LibraryId);
    }
    NrbfWriter w;
};

// Class records after the first of a type repeat only a ClassWithId pointing at its metadata.
class ClassHeaderWriter {
public:
    ClassHeaderWriter(const Schema& schema, std::int32_t library) : schema_(schema), library_(library) {}
    void Write(NrbfWriter& w, std::int32_t id) {
        // 0 means that no header has been written yet, which works because no object has id 0. The
        // remembered id counts only within one stream, so each stream needs its own instance.
        if (metadataId_ != 0) {
            w.ClassWithId(id, metadataId_);
            return;
        }
        metadataId_ = id;
        w.ClassWithMembersAndTypes(id, schema_.type, schema_.written, library_);
    }

private:
    const Schema& schema_;
    std::int32_t library_;
    std::int32_t metadataId_ = 0;
};

// Uses the reader's limit, so that an array too long to be read back is refused when it is
// written. It also keeps the cast to 32 bits free of loss.
std::int32_t CheckedLength(std::size_t n) {
    if (n > static_cast<std::size_t>(NrbfReader::MaxArrayLength)) {
        throw NrbfError("array too long to store");
    }
    return static_cast<std::int32_t>(n);
}

// Writes the member values of class records, field by field, as the formatter lays them out: a
// string in place with the next object id; an enumeration as its boxed value type, inline with a
// negative id; an array as a separate object, referenced from the member and written after the
// top-level object (Flush). All objects of one stream draw their ids from `nextId`.
class ValueWriter {
public:
    // The counter belongs to the caller and is shared by reference, so ids drawn here and ids the
    // caller draws for its own records can't collide.
    ValueWriter(NrbfWriter& w, std::int32_t& nextId) : w_(w), nextId_(nextId) {}

    // Writes values without names or types. A reader matches them by position to the class header
    // before them, so that header must be written immediately before this call.
    template <class Record> void Members(const Record& record) {
        VisitFields(record, [this](std::string_view, const auto& value) { this->Value(value); });
    }

    // Call this after the members of the last object and before MessageEnd. The pointers in
    // arrays_ lead into the caller's records, which must stay alive and in place until then.
    void Flush() {
        for (const auto& [id, values] : arrays_) {
            w_.ArraySinglePrimitive(id, CheckedLength(values->size()), P::Double);
            for (const double d : *values) {
                w_.Double(d);
            }
        }
        arrays_.clear();
    }

private:
    template <class T> void Value(const T& value) {
        constexpr Kind kind = KindOf<T>();
        if constexpr (kind == Kind::Bool) {
            w_.Boolean(value);
        } else if constexpr (kind == Kind::Int32) {
            w_.Int32(value);
        } else if constexpr (kind == Kind::Single) {
            w_.Single(value);
        } else if constexpr (kind == Kind::Double) {
            w_.Double(value);
        } else if constexpr (kind == Kind::DateTime) {
            w_.DateTimeValue(value);
        } else if constexpr (kind == Kind::String) {
            if (value) {
                w_.ObjectString(nextId_++, *value);
            } else {
                w_.Nulls(1);
            }
        } else if constexpr (kind == Kind::DoubleArray) {
            if (!value) {
                w_.Nulls(1);
                return;
            }
            // Both lines use the same id, and the counter moves on only in the second. The array's
            // contents are not copied, only pointed to.
            arrays_.emplace_back(nextId_, &*value);
            w_.MemberReference(nextId_++);
        } else {
            // The counter rises although the id is negative: with nextId_ at 5 the id is -5 and
            // the next object gets 6 or -6, so no number is used twice, whatever its sign.
            stateHeader_.Write(w_, -nextId_++);
            w_.Int32(static_cast<std::int32_t>(value));
        }
    }

    NrbfWriter& w_;
    std::int32_t& nextId_;
    // Remembers the enumeration's metadata id between records, so a stream should keep to one
    // ValueWriter: the first value then carries the full header and later ones a ClassWithId.
    ClassHeaderWriter stateHeader_{CellStateSchema(), LibraryId};
    std::vector<std::pair<std::int32_t, const std::vector<double>*>> arrays_;
};

// A stream whose root is one record, a boxed value type of the game's library.
template <class Record> R::Bytes EncodeRecord(const std::string& library, const Record& value) {
    RecordStream s(library, SchemaOf<Record>());
    std::int32_t nextId = FirstFreeId;
    ValueWriter values(s.w, nextId);
    values.Members(value);
    // Has to wait for the last member, because an array record between the root's values would be
    // read as a member value and refused.
    values.Flush();
    s.w.MessageEnd();
    return s.w.Take();
}

// A stream whose root is an array of value-type records, written inline.
template <class Record> R::Bytes EncodeValueArray(const std::string& library, std::span<const Record> rows) {
    const Schema& schema = SchemaOf<Record>();
    NrbfWriter w;
    w.Header(RootId);
    w.Library(LibraryId, library);
    w.BinaryArraySingle(RootId, CheckedLength(rows.size()), schema.element);
    // Outlives the loop, so only the first row carries the member list. For rows that draw no ids
    // of their own, the first is written in full with id -3 and the second as a ClassWithId with
    // id -4 that points to -3.
    ClassHeaderWriter header(schema, LibraryId);
    std::int32_t nextId = FirstFreeId;
    ValueWriter values(w, nextId);
    for (const auto& r : rows) {
        header.Write(w, -nextId++); // value types written inline take negative ids
        values.Members(r);
    }
    values.Flush();
    w.MessageEnd();
    return w.Take();
}

} // namespace

NrbfRecords::NrbfRecords(std::string libraryName) : library_(std::move(libraryName)) {}

// Accepts the bare name or the name behind a namespace: "Ns.Cell" matches "Cell", but "MyCell"
// does not, as the character before the match must be a dot. The size test comes first and keeps
// the index of that character from going below 0.
bool NrbfRecords::TypeNameIs(std::string_view written, std::string_view expected) {
    if (written == expected) {
        return true;
    }
    return written.size() > expected.size() && written.ends_with(expected) &&
           written[written.size() - expected.size() - 1] == '.';
}

DateTime NrbfRecords::DateTimeFromBits(std::uint64_t bits) {
    // The low 62 bits hold the ticks and the top two the kind. After masking, the ticks can't be
    // negative, so only the upper bound is checked.
    constexpr std::uint64_t tickMask = (std::uint64_t{1} << 62) - 1;
    const auto ticks = static_cast<std::int64_t>(bits & tickMask);
    if (ticks > DateTime::MaxTicks) {
        throw NrbfError("date ticks " + std::to_string(ticks) + " out of range");
    }
    const std::uint64_t kind = bits >> 62; // 3 is local time in the ambiguous DST hour
    // Top bits 0 mean unspecified and 1 UTC; 2 and 3 both become local time. Bits of
    // 0x4000000000000005 give 5 ticks in UTC.
    return {ticks, kind == 0 ? DateTimeKind::Unspecified : kind == 1 ? DateTimeKind::Utc : DateTimeKind::Local};
}

std::optional<NrbfMemberType> NrbfRecords::GameMemberType(std::string_view className, std::string_view member) {
    for (const Schema* s : AllSchemas()) {
        if (!TypeNameIs(className, s->type)) {
            continue;
        }
        for (const auto& f : s->fields) {
            if (f.name == member) {
                // The hint doesn't know which id the stream gave its library, so it passes 0.
                // Nothing goes wrong, because DeclaredTypeFits compares class names and not
                // library ids.
                return TypeOf(f.kind, 0);
            }
        }
    }
    // Makes the reader reject the stream, since it can't tell how long the member's value is.
    return std::nullopt;
}

NrbfGraph NrbfRecords::ReadGraph(std::span<const std::uint8_t> bytes) {
    // Made once and shared by all calls; the hint is a plain function without state.
    static const NrbfReader reader(&NrbfRecords::GameMemberType);
    return reader.Read(bytes);
}

R::Bytes NrbfRecords::EncodePlaySetting(const PlaySettingStru& v) const { return EncodeRecord(library_, v); }

R::Bytes NrbfRecords::EncodeSoundSetting(const SoundSettingStru& v) const { return EncodeRecord(library_, v); }

R::Bytes NrbfRecords::EncodeGamePlayInfo(const GamePlayInfoS& v) const { return EncodeRecord(library_, v); }

R::Bytes NrbfRecords::EncodeRanking(std::span<const GameRankInfo> rows) const {
    return EncodeValueArray(library_, rows);
}

R::Bytes NrbfRecords::EncodeTimers(std::span<const ADInfoStru> rows) const { return EncodeValueArray(library_, rows); }

R::Bytes NrbfRecords::EncodeBoard(const BoardImage& board) const {
    NrbfWriter w;
    w.Header(RootId);
    w.Library(LibraryId, library_);
    w.BinaryArraySingle(RootId, CheckedLength(board.size()), SchemaOf<Cell>().element);
    // Cells are reference objects: the array holds forward references, the cells follow it.
    std::int32_t nextId = FirstFreeId;
    std::vector<std::pair<std::int32_t, const Cell*>> cells;
    // Counts empty entries until the next cell, so that they go out together: two empty entries
    // and a cell become a run of 2 and one reference.
    std::int32_t nullRun = 0;
    for (const auto& entry : board) {
        if (!entry) {
            ++nullRun;
            continue;
        }
        // Comes before the reference to keep the board's order. It is called with 0 when two cells
        // are neighbours, and then must write nothing.
        w.Nulls(nullRun);
        nullRun = 0;
        // The id is noted here and used again when the cell itself is written. The pointer leads
        // into `board`, which stays unchanged throughout.
        cells.emplace_back(nextId, &*entry);
        w.MemberReference(nextId++);
    }
    // Empty entries after the last cell have no reference to trigger them; without this call the
    // array would end short of its declared length.
    w.Nulls(nullRun);
    ClassHeaderWriter cellHeader(SchemaOf<Cell>(), LibraryId);
    // Made after the cells have taken their ids, so the numbering goes on behind them: three cells
    // have 3, 4 and 5, and the first object drawn for their members gets 6.
    ValueWriter values(w, nextId);
    for (const auto& [id, c] : cells) {
        // Cells stand at the top level and keep the positive ids that the array refers to, unlike
        // the inline rows of EncodeValueArray.
        cellHeader.Write(w, id);
        values.Members(*c);
    }
    values.Flush();
    w.MessageEnd();
    return w.Take();
}

R::Bytes NrbfRecords::EncodeUndoCount(std::int32_t value) {
    NrbfWriter w;
    w.Header(RootId);
    // Int32 is a system class, so its record names no library and the stream needs no library
    // record.
    w.SystemClassWithMembersAndTypes(RootId, Int32Type, Int32Schema().written);
    w.Int32(value);
    w.MessageEnd();
    return w.Take();
}

PlaySettingStru NrbfRecords::DecodePlaySetting(std::span<const std::uint8_t> bytes) {
    return DecodeRecord<PlaySettingStru>(bytes);
}

SoundSettingStru NrbfRecords::DecodeSoundSetting(std::span<const std::uint8_t> bytes) {
    return DecodeRecord<SoundSettingStru>(bytes);
}

GamePlayInfoS NrbfRecords::DecodeGamePlayInfo(std::span<const std::uint8_t> bytes) {
    return DecodeRecord<GamePlayInfoS>(bytes);
}

std::vector<GameRankInfo> NrbfRecords::DecodeRanking(std::span<const std::uint8_t> bytes) {
    return DecodeValueArray<GameRankInfo>(bytes);
}

std::vector<ADInfoStru> NrbfRecords::DecodeTimers(std::span<const std::uint8_t> bytes) {
    return DecodeValueArray<ADInfoStru>(bytes);
}

R::BoardImage NrbfRecords::DecodeBoard(std::span<const std::uint8_t> bytes) {
    const Graph graph = ReadGraph(bytes);
    BoardImage board;
    for (const Graph::Value* e : RootElements(graph, CellType)) {
        if (std::holds_alternative<Graph::Null>(*e)) {
            // A null stays as an empty entry, so that each cell keeps its index on the board.
            board.emplace_back();
            continue;
        }
        const auto& cell = ExpectClass(Resolve(graph, *e, "cell"), CellType, "cell");
        board.emplace_back(RecordFrom<Cell>(Fields(graph, cell, SchemaOf<Cell>())));
    }
    return board;
}

std::int32_t NrbfRecords::DecodeUndoCount(std::span<const std::uint8_t> bytes) {
    const Graph graph = ReadGraph(bytes);
    // Goes through the same checks as the game's records, so a count stored as another integer
    // type is accepted when it fits.
    return RootFields(graph, Int32Schema()).Int32("m_value");
}
