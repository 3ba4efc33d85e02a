#include "state/NrbfRecords.h"

#include "state/NrbfError.h"
#include "state/NrbfReader.h"
#include "state/NrbfWriter.h"

#include <array>
#include <bit>

namespace {

using Graph = NrbfGraph;
using BT = NrbfBinaryType;
using P = NrbfPrimitive;
using R = NrbfRecords;

constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2; // the library takes the next id after the root
constexpr std::int32_t FirstFreeId = 3;

enum class Kind { Bool, Int32, Single, Double, DateTime, String, DoubleArray, CellState };

struct Field {
    std::string_view name;
    Kind kind;
};

struct Schema {
    std::string_view type;
    std::vector<Field> fields;
};

const Schema& PlaySchema() {
    static const Schema s{R::PlaySettingType,
                          {{"FirstGame", Kind::Bool}, {"TestMode", Kind::Bool}, {"IsGameCompleted", Kind::Bool},
                           {"IsTutorialMode", Kind::Bool}, {"IsUseTurningFource", Kind::Bool},
                           {"LangSelect", Kind::Int32}, {"JoyPos", Kind::Int32}}};
    return s;
}
const Schema& SoundSchema() {
    static const Schema s{R::SoundSettingType,
                          {{"SoundEffect", Kind::Bool}, {"BgmEffect", Kind::Bool}, {"SoundVolume", Kind::Single},
                           {"BgmVolume", Kind::Single}, {"GameSpeed", Kind::Int32}}};
    return s;
}
const Schema& GamePlaySchema() {
    static const Schema s{R::GamePlayInfoType,
                          {{"Score_", Kind::Double}, {"RescueTot_", Kind::Double}, {"MaxValue_", Kind::Int32},
                           {"NextValue1_", Kind::Int32}, {"NextValue2_", Kind::Int32}, {"ItemUse1_", Kind::Int32},
                           {"ItemUse2_", Kind::Int32}, {"ItemUse3_", Kind::Int32}, {"ItemUse4_", Kind::Int32},
                           {"PlayRescueCount_", Kind::DoubleArray}}};
    return s;
}
const Schema& RankSchema() {
    static const Schema s{R::RankType,
                          {{"RescueCnt", Kind::Double}, {"Score", Kind::Double}, {"MaxValue_", Kind::Int32},
                           {"CurrPlay", Kind::Bool}, {"WDate", Kind::DateTime}}};
    return s;
}
const Schema& TimerSchema() {
    static const Schema s{R::TimerType,
                          {{"Kind_", Kind::Int32}, {"timeStd_", Kind::Single}, {"timeRest_", Kind::Single},
                           {"SDate", Kind::String}}};
    return s;
}
const Schema& CellSchema() {
    static const Schema s{R::CellType,
                          {{"BeadCellidx_", Kind::Int32}, {"Aidx_", Kind::Int32}, {"Value_", Kind::Int32},
                           {"row_", Kind::Int32}, {"col_", Kind::Int32}, {"x_", Kind::Single}, {"y_", Kind::Single},
                           {"Score_", Kind::Double}, {"state_", Kind::CellState}}};
    return s;
}
const Schema& CellStateSchema() {
    static const Schema s{R::CellStateType, {{"value__", Kind::Int32}}};
    return s;
}
const Schema& Int32Schema() {
    static const Schema s{R::Int32Type, {{"m_value", Kind::Int32}}};
    return s;
}

const std::array<const Schema*, 8>& AllSchemas() {
    static const std::array<const Schema*, 8> all = {&PlaySchema(), &SoundSchema(), &GamePlaySchema(),
                                                     &RankSchema(), &TimerSchema(), &CellSchema(),
                                                     &CellStateSchema(), &Int32Schema()};
    return all;
}

P PrimitiveOf(Kind kind) {
    switch (kind) {
    case Kind::Bool: return P::Boolean;
    case Kind::Int32: return P::Int32;
    case Kind::Single: return P::Single;
    case Kind::Double: return P::Double;
    case Kind::DateTime: return P::DateTime;
    default: return P::Null;
    }
}

bool IsPrimitive(Kind kind) { return PrimitiveOf(kind) != P::Null; }

NrbfMemberType TypeOf(Kind kind, std::int32_t library) {
    if (IsPrimitive(kind)) return NrbfMemberType::Of(PrimitiveOf(kind));
    if (kind == Kind::String) return NrbfMemberType::StringType();
    if (kind == Kind::DoubleArray) return NrbfMemberType::ArrayOf(P::Double);
    return NrbfMemberType::ClassType(std::string(R::CellStateType), library);
}

std::vector<NrbfWriter::Member> MembersOf(const Schema& schema, std::int32_t library) {
    std::vector<NrbfWriter::Member> members;
    for (const auto& f : schema.fields) members.push_back({std::string(f.name), TypeOf(f.kind, library)});
    return members;
}


// ---- decoding ----

const Graph::Object& Resolve(const Graph& graph, const Graph::Value& value, std::string_view what) {
    const auto* ref = std::get_if<Graph::Reference>(&value);
    if (ref == nullptr) throw NrbfError(std::string(what) + " is not an object");
    return graph.At(ref->id);
}

const Graph::ClassObject& ExpectClass(const Graph::Object& object, std::string_view type, std::string_view what) {
    const auto* c = std::get_if<Graph::ClassObject>(&object);
    if (c == nullptr) throw NrbfError(std::string(what) + ": expected " + std::string(type) + ", found an array or string");
    if (!R::TypeNameIs(c->info->name, type))
        throw NrbfError(std::string(what) + ": expected " + std::string(type) + ", found " + c->info->name);
    return *c;
}

bool DeclaredTypeFits(const NrbfMemberType& declared, Kind kind) {
    if (declared.binaryType == BT::Object) return true; // the value itself is checked
    if (IsPrimitive(kind)) return declared.binaryType == BT::Primitive && declared.primitive == PrimitiveOf(kind);
    if (kind == Kind::String) return declared.binaryType == BT::String;
    if (kind == Kind::DoubleArray) return declared.binaryType == BT::PrimitiveArray && declared.primitive == P::Double;
    return declared.binaryType == BT::Class && R::TypeNameIs(declared.className, R::CellStateType);
}

// The members of one class record, matched by name against the schema; a missing, unknown or
// differently declared member rejects the stream.
class Fields {
public:
    Fields(const Graph& graph, const Graph::ClassObject& object, const Schema& schema)
        : graph_(graph), object_(object), schema_(schema) {
        const auto& names = object.info->memberNames;
        if (names.size() != schema.fields.size() || object.values.size() != names.size())
            throw NrbfError(Where() + "has " + std::to_string(names.size()) + " members, expected " +
                            std::to_string(schema.fields.size()));
        for (const auto& f : schema.fields) {
            const std::size_t i = IndexOf(f.name);
            if (!DeclaredTypeFits(object.info->memberTypes[i], f.kind))
                throw NrbfError(Where() + "member " + std::string(f.name) + " is declared with another type");
        }
    }

    const Graph::Primitive& Primitive(std::string_view name, P type) const {
        const auto* p = std::get_if<Graph::Primitive>(&Value(name));
        if (p == nullptr || p->type != type)
            throw NrbfError(Where() + "member " + std::string(name) + " is not a " + NrbfPrimitiveName(type));
        return *p;
    }
    bool Bool(std::string_view name) const { return Primitive(name, P::Boolean).bits != 0; }
    std::int32_t Int32(std::string_view name) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Primitive(name, P::Int32).bits));
    }
    float Single(std::string_view name) const {
        return std::bit_cast<float>(static_cast<std::uint32_t>(Primitive(name, P::Single).bits));
    }
    double Double(std::string_view name) const { return std::bit_cast<double>(Primitive(name, P::Double).bits); }
    DateTime Date(std::string_view name) const { return R::DateTimeFromBits(Primitive(name, P::DateTime).bits); }

    std::optional<std::string> String(std::string_view name) const {
        const Graph::Value& v = Value(name);
        if (std::holds_alternative<Graph::Null>(v)) return std::nullopt;
        const auto* s = std::get_if<Graph::StringObject>(&Resolve(graph_, v, name));
        if (s == nullptr) throw NrbfError(Where() + "member " + std::string(name) + " is not a string");
        return s->text;
    }

    std::optional<std::vector<double>> Doubles(std::string_view name) const;

    ClsPlayModel::CellState State(std::string_view name) const {
        const auto& e = ExpectClass(Resolve(graph_, Value(name), name), R::CellStateType, name);
        return static_cast<ClsPlayModel::CellState>(Fields(graph_, e, CellStateSchema()).Int32("value__"));
    }

private:
    std::string Where() const { return std::string(schema_.type) + ": "; }

    std::size_t IndexOf(std::string_view name) const {
        const auto& names = object_.info->memberNames;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return i;
        throw NrbfError(Where() + "member " + std::string(name) + " is missing");
    }

    const Graph::Value& Value(std::string_view name) const { return object_.values[IndexOf(name)]; }

    const Graph& graph_;
    const Graph::ClassObject& object_;
    const Schema& schema_;
};

// A one-dimensional array with lower bound 0, as the game's array types require; null runs expanded.
std::vector<const Graph::Value*> Elements(const Graph::ArrayObject& array, std::string_view what) {
    if (array.lengths.size() != 1 || array.lowerBounds.front() != 0)
        throw NrbfError(std::string(what) + ": not a one-dimensional array from index 0");
    std::vector<const Graph::Value*> out;
    out.reserve(static_cast<std::size_t>(array.Length())); // bounded by NrbfReader::MaxArrayLength
    for (const auto& e : array.elements)
        for (std::int32_t i = 0; i < e.count; ++i) out.push_back(&e.value);
    return out;
}

std::optional<std::vector<double>> Fields::Doubles(std::string_view name) const {
    const Graph::Value& v = Value(name);
    if (std::holds_alternative<Graph::Null>(v)) return std::nullopt;
    const auto* a = std::get_if<Graph::ArrayObject>(&Resolve(graph_, v, name));
    if (a == nullptr || a->elementType.binaryType != BT::Primitive || a->elementType.primitive != P::Double)
        throw NrbfError(Where() + "member " + std::string(name) + " is not an array of Double");
    std::vector<double> values;
    for (const Graph::Value* e : Elements(*a, name)) {
        const auto* p = std::get_if<Graph::Primitive>(e);
        if (p == nullptr) throw NrbfError(Where() + "member " + std::string(name) + " holds a null");
        values.push_back(std::bit_cast<double>(p->bits));
    }
    return values;
}

// The root must be a class record of the schema's type.
Fields RootFields(const Graph& graph, const Schema& schema) {
    return Fields(graph, ExpectClass(graph.Root(), schema.type, "root"), schema);
}

// The root must be an array of the given class; returns its elements.
std::vector<const Graph::Value*> RootElements(const Graph& graph, std::string_view elementType) {
    const auto* a = std::get_if<Graph::ArrayObject>(&graph.Root());
    const std::string expected = "an array of " + std::string(elementType);
    if (a == nullptr) throw NrbfError("root: expected " + expected + ", found a class or string");
    const auto& t = a->elementType;
    const bool classElements = t.binaryType == BT::Class || t.binaryType == BT::SystemClass;
    if (a->record != NrbfRecordType::BinaryArray || !classElements || !R::TypeNameIs(t.className, elementType))
        throw NrbfError("root: expected " + expected + ", found an array of " +
                        (classElements ? t.className : std::string("another element type")));
    return Elements(*a, "root");
}

template <class Decode>
auto DecodeValueArray(const Graph& graph, const Schema& schema, Decode decode) {
    std::vector<decltype(decode(std::declval<const Fields&>()))> rows;
    for (const Graph::Value* e : RootElements(graph, schema.type)) {
        if (std::holds_alternative<Graph::Null>(*e)) throw NrbfError("root: a null row in an array of " + std::string(schema.type));
        const auto& row = ExpectClass(Resolve(graph, *e, "row"), schema.type, "row");
        rows.push_back(decode(Fields(graph, row, schema)));
    }
    return rows;
}

ClsData::GameRankInfo RankFrom(const Fields& f) {
    return {f.Double("RescueCnt"), f.Double("Score"), f.Int32("MaxValue_"), f.Bool("CurrPlay"), f.Date("WDate")};
}

ClsData::ADInfoStru TimerFrom(const Fields& f) {
    return {f.Int32("Kind_"), f.Single("timeStd_"), f.Single("timeRest_"), f.String("SDate")};
}

R::Cell CellFrom(const Fields& f) {
    R::Cell c;
    c.BeadCellidx_ = f.Int32("BeadCellidx_");
    c.Aidx_ = f.Int32("Aidx_");
    c.Value_ = f.Int32("Value_");
    c.row_ = f.Int32("row_");
    c.col_ = f.Int32("col_");
    c.x_ = f.Single("x_");
    c.y_ = f.Single("y_");
    c.Score_ = f.Double("Score_");
    c.state_ = f.State("state_");
    return c;
}

// ---- encoding ----

// A stream whose root is one class record of the game's library.
class RecordStream {
public:
    RecordStream(const std::string& library, const Schema& schema) {
        w.Header(RootId);
        w.Library(LibraryId, library);
        const auto members = MembersOf(schema, LibraryId);
        w.ClassWithMembersAndTypes(RootId, schema.type, members, LibraryId);
    }
    NrbfWriter w;
};

// Class records after the first of a type repeat only a ClassWithId pointing at its metadata.
class ClassHeaderWriter {
public:
    ClassHeaderWriter(const Schema& schema, std::int32_t library) : schema_(schema), library_(library) {}
    void Write(NrbfWriter& w, std::int32_t id) {
        if (metadataId_ != 0) {
            w.ClassWithId(id, metadataId_);
            return;
        }
        metadataId_ = id;
        w.ClassWithMembersAndTypes(id, schema_.type, MembersOf(schema_, library_), library_);
    }

private:
    const Schema& schema_;
    std::int32_t library_;
    std::int32_t metadataId_ = 0;
};

std::int32_t CheckedLength(std::size_t n) {
    if (n > static_cast<std::size_t>(NrbfReader::MaxArrayLength)) throw NrbfError("array too long to store");
    return static_cast<std::int32_t>(n);
}

} // namespace

NrbfRecords::NrbfRecords(std::string libraryName) : library_(std::move(libraryName)) {}

bool NrbfRecords::TypeNameIs(std::string_view written, std::string_view expected) {
    if (written == expected) return true;
    return written.size() > expected.size() && written.ends_with(expected) &&
           written[written.size() - expected.size() - 1] == '.';
}

DateTime NrbfRecords::DateTimeFromBits(std::uint64_t bits) {
    constexpr std::uint64_t tickMask = (std::uint64_t{1} << 62) - 1;
    const auto ticks = static_cast<std::int64_t>(bits & tickMask);
    if (ticks > DateTime::MaxTicks) throw NrbfError("date ticks " + std::to_string(ticks) + " out of range");
    const std::uint64_t kind = bits >> 62; // 3 is local time in the ambiguous DST hour
    return {ticks, kind == 0 ? DateTimeKind::Unspecified : kind == 1 ? DateTimeKind::Utc : DateTimeKind::Local};
}

std::optional<NrbfMemberType> NrbfRecords::GameMemberType(std::string_view className, std::string_view member) {
    for (const Schema* s : AllSchemas()) {
        if (!TypeNameIs(className, s->type)) continue;
        for (const auto& f : s->fields)
            if (f.name == member) return TypeOf(f.kind, 0);
    }
    return std::nullopt;
}

NrbfGraph NrbfRecords::ReadGraph(std::span<const std::uint8_t> bytes) {
    static const NrbfReader reader(&NrbfRecords::GameMemberType);
    return reader.Read(bytes);
}

R::Bytes NrbfRecords::EncodePlaySetting(const ClsData::PlaySettingStru& v) const {
    RecordStream s(library_, PlaySchema());
    s.w.Boolean(v.FirstGame);
    s.w.Boolean(v.TestMode);
    s.w.Boolean(v.IsGameCompleted);
    s.w.Boolean(v.IsTutorialMode);
    s.w.Boolean(v.IsUseTurningFource);
    s.w.Int32(v.LangSelect);
    s.w.Int32(v.JoyPos);
    s.w.MessageEnd();
    return s.w.Take();
}

R::Bytes NrbfRecords::EncodeSoundSetting(const ClsData::SoundSettingStru& v) const {
    RecordStream s(library_, SoundSchema());
    s.w.Boolean(v.SoundEffect);
    s.w.Boolean(v.BgmEffect);
    s.w.Single(v.SoundVolume);
    s.w.Single(v.BgmVolume);
    s.w.Int32(v.GameSpeed);
    s.w.MessageEnd();
    return s.w.Take();
}

R::Bytes NrbfRecords::EncodeGamePlayInfo(const ClsData::GamePlayInfoS& v) const {
    RecordStream s(library_, GamePlaySchema());
    s.w.Double(v.Score_);
    s.w.Double(v.RescueTot_);
    for (const std::int32_t n : {v.MaxValue_, v.NextValue1_, v.NextValue2_, v.ItemUse1_, v.ItemUse2_,
                                 v.ItemUse3_, v.ItemUse4_})
        s.w.Int32(n);
    if (!v.PlayRescueCount_) {
        s.w.Nulls(1);
    } else {
        // The array is a separate object: referenced from the member, written after the record.
        const std::int32_t arrayId = FirstFreeId;
        s.w.MemberReference(arrayId);
        s.w.ArraySinglePrimitive(arrayId, CheckedLength(v.PlayRescueCount_->size()), P::Double);
        for (const double d : *v.PlayRescueCount_) s.w.Double(d);
    }
    s.w.MessageEnd();
    return s.w.Take();
}

R::Bytes NrbfRecords::EncodeRanking(std::span<const ClsData::GameRankInfo> rows) const {
    NrbfWriter w;
    w.Header(RootId);
    w.Library(LibraryId, library_);
    w.BinaryArraySingle(RootId, CheckedLength(rows.size()), NrbfMemberType::ClassType(std::string(RankType), LibraryId));
    ClassHeaderWriter header(RankSchema(), LibraryId);
    std::int32_t nextId = FirstFreeId;
    for (const auto& r : rows) {
        header.Write(w, -nextId++); // value types written inline take negative ids
        w.Double(r.RescueCnt);
        w.Double(r.Score);
        w.Int32(r.MaxValue_);
        w.Boolean(r.CurrPlay);
        w.DateTimeValue(r.WDate);
    }
    w.MessageEnd();
    return w.Take();
}

R::Bytes NrbfRecords::EncodeTimers(std::span<const ClsData::ADInfoStru> rows) const {
    NrbfWriter w;
    w.Header(RootId);
    w.Library(LibraryId, library_);
    w.BinaryArraySingle(RootId, CheckedLength(rows.size()), NrbfMemberType::ClassType(std::string(TimerType), LibraryId));
    ClassHeaderWriter header(TimerSchema(), LibraryId);
    std::int32_t nextId = FirstFreeId;
    for (const auto& r : rows) {
        header.Write(w, -nextId++);
        w.Int32(r.Kind_);
        w.Single(r.timeStd_);
        w.Single(r.timeRest_);
        if (r.SDate) w.ObjectString(nextId++, *r.SDate);
        else w.Nulls(1);
    }
    w.MessageEnd();
    return w.Take();
}

R::Bytes NrbfRecords::EncodeBoard(const BoardImage& board) const {
    NrbfWriter w;
    w.Header(RootId);
    w.Library(LibraryId, library_);
    w.BinaryArraySingle(RootId, CheckedLength(board.size()), NrbfMemberType::ClassType(std::string(CellType), LibraryId));
    // Cells are reference objects: the array holds forward references, the cells follow it.
    std::int32_t nextId = FirstFreeId;
    std::vector<std::pair<std::int32_t, const Cell*>> cells;
    std::int32_t nullRun = 0;
    for (const auto& entry : board) {
        if (!entry) {
            ++nullRun;
            continue;
        }
        w.Nulls(nullRun);
        nullRun = 0;
        cells.emplace_back(nextId, &*entry);
        w.MemberReference(nextId++);
    }
    w.Nulls(nullRun);
    ClassHeaderWriter cellHeader(CellSchema(), LibraryId);
    ClassHeaderWriter stateHeader(CellStateSchema(), LibraryId);
    for (const auto& [id, c] : cells) {
        cellHeader.Write(w, id);
        for (const std::int32_t n : {c->BeadCellidx_, c->Aidx_, c->Value_, c->row_, c->col_}) w.Int32(n);
        w.Single(c->x_);
        w.Single(c->y_);
        w.Double(c->Score_);
        stateHeader.Write(w, -nextId++); // the enum value is a boxed value type, inline
        w.Int32(static_cast<std::int32_t>(c->state_));
    }
    w.MessageEnd();
    return w.Take();
}

R::Bytes NrbfRecords::EncodeUndoCount(std::int32_t value) {
    NrbfWriter w;
    w.Header(RootId);
    const auto members = MembersOf(Int32Schema(), 0);
    w.SystemClassWithMembersAndTypes(RootId, Int32Type, members);
    w.Int32(value);
    w.MessageEnd();
    return w.Take();
}

ClsData::PlaySettingStru NrbfRecords::DecodePlaySetting(std::span<const std::uint8_t> bytes) {
    const Graph graph = ReadGraph(bytes);
    const Fields f = RootFields(graph, PlaySchema());
    return {f.Bool("FirstGame"), f.Bool("TestMode"), f.Bool("IsGameCompleted"), f.Bool("IsTutorialMode"),
            f.Bool("IsUseTurningFource"), f.Int32("LangSelect"), f.Int32("JoyPos")};
}

ClsData::SoundSettingStru NrbfRecords::DecodeSoundSetting(std::span<const std::uint8_t> bytes) {
    const Graph graph = ReadGraph(bytes);
    const Fields f = RootFields(graph, SoundSchema());
    return {f.Bool("SoundEffect"), f.Bool("BgmEffect"), f.Single("SoundVolume"), f.Single("BgmVolume"),
            f.Int32("GameSpeed")};
}

ClsData::GamePlayInfoS NrbfRecords::DecodeGamePlayInfo(std::span<const std::uint8_t> bytes) {
    const Graph graph = ReadGraph(bytes);
    const Fields f = RootFields(graph, GamePlaySchema());
    return {f.Double("Score_"), f.Double("RescueTot_"), f.Int32("MaxValue_"), f.Int32("NextValue1_"),
            f.Int32("NextValue2_"), f.Int32("ItemUse1_"), f.Int32("ItemUse2_"), f.Int32("ItemUse3_"),
            f.Int32("ItemUse4_"), f.Doubles("PlayRescueCount_")};
}

std::vector<ClsData::GameRankInfo> NrbfRecords::DecodeRanking(std::span<const std::uint8_t> bytes) {
    return DecodeValueArray(ReadGraph(bytes), RankSchema(), RankFrom);
}

std::vector<ClsData::ADInfoStru> NrbfRecords::DecodeTimers(std::span<const std::uint8_t> bytes) {
    return DecodeValueArray(ReadGraph(bytes), TimerSchema(), TimerFrom);
}

R::BoardImage NrbfRecords::DecodeBoard(std::span<const std::uint8_t> bytes) {
    const Graph graph = ReadGraph(bytes);
    BoardImage board;
    for (const Graph::Value* e : RootElements(graph, CellType)) {
        if (std::holds_alternative<Graph::Null>(*e)) {
            board.emplace_back();
            continue;
        }
        const auto& cell = ExpectClass(Resolve(graph, *e, "cell"), CellType, "cell");
        board.emplace_back(CellFrom(Fields(graph, cell, CellSchema())));
    }
    return board;
}

std::int32_t NrbfRecords::DecodeUndoCount(std::span<const std::uint8_t> bytes) {
    const Graph graph = ReadGraph(bytes);
    return RootFields(graph, Int32Schema()).Int32("m_value");
}
