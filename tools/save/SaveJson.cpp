/*
 * Turns a graph of stored objects into JSON and turns such JSON back into file bytes. Dump first
 * lets PrintedValues bound the size of the output, then ObjectJson and ValueJson call each other
 * down the graph to build the tree. Encode picks a record type by shape name and fills it through
 * Members, Elements and FieldFrom. The two directions share no state, only a form: the keys
 * "type", "members", "elements", "ticks" and "kind" written by the first are looked up by the
 * second, so they must change together.
 */
#include "SaveJson.h"

#include "state/NrbfError.h"
#include "state/NrbfRecords.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

namespace {

using Json = nlohmann::ordered_json;
using Graph = NrbfGraph;

// References are expanded in place; the reader has rejected cycles, and this bound keeps a
// deep chain of shared objects from exhausting the stack.
constexpr int MaxDepth = 200;
// Expanding shared objects multiplies: a few hundred bytes of objects that each refer twice to
// the next would print 2^depth values. The game's largest file prints a few hundred.
constexpr std::uint64_t MaxPrintedValues = 1'000'000;

// How many values printing `id` at each place gives, counted once per object (memo) before
// anything is printed; saturates just above the limit.
std::uint64_t PrintedValues(const Graph& g, std::int32_t id, int depth,
                            std::unordered_map<std::int32_t, std::uint64_t>& memo) {
    // Tested before the memo, so even an object already counted is refused when it is met again
    // too deep. Objects below a memo hit are not visited again at their new depth, which is why
    // ObjectJson repeats the test while printing.
    if (depth > MaxDepth) {
        throw NrbfError("objects nested too deeply to print");
    }
    if (const auto it = memo.find(id); it != memo.end()) {
        return it->second;
    }
    // The object itself counts as one value, and each null or primitive in it as one more. In a
    // chain where every object refers twice to the next, the last counts 1, the one before it 3,
    // then 7: 19 objects give 524,287 and pass, while 20 give 1,048,575 and are refused.
    std::uint64_t total = 1;
    const auto add = [&](const Graph::Value& v, std::uint64_t copies) {
        const auto* r = std::get_if<Graph::Reference>(&v);
        const std::uint64_t each = r != nullptr ? PrintedValues(g, r->id, depth + 1, memo) : 1;
        // The cap is applied at each addition, so a result is never above 1,000,001. A product
        // with a 32-bit element count therefore stays far inside 64 bits, and the sum cannot wrap
        // round to a small number that would pass the limit.
        total = std::min(total + copies * each, MaxPrintedValues + 1);
    };
    const Graph::Object& o = g.At(id);
    if (const auto* c = std::get_if<Graph::ClassObject>(&o)) {
        for (const auto& v : c->values) {
            add(v, 1);
        }
    }
    if (const auto* a = std::get_if<Graph::ArrayObject>(&o)) {
        for (const auto& e : a->elements) {
            // Array elements are held as runs of equal values, so a run's cost is multiplied by
            // its length instead of being counted element by element.
            add(e.value, static_cast<std::uint64_t>(e.count));
        }
    }
    memo.emplace(id, total);
    return total;
}

std::string KindName(DateTimeKind kind) {
    return kind == DateTimeKind::Utc ? "Utc" : kind == DateTimeKind::Local ? "Local" : "Unspecified";
}

// Proleptic Gregorian date of a tick count, for reading the JSON; Encode ignores it.
std::string TicksText(std::int64_t ticks) {
    // A tick is 100 ns, which makes 864,000,000,000 of them a day; the remainder is the time of
    // day.
    std::int64_t days = ticks / 864'000'000'000;
    const std::int64_t rest = ticks % 864'000'000'000;
    // Tick 0 becomes day 306, because the calculation counts from 1 March of year 0. Starting
    // years in March puts the leap day at the end of a year, where it shifts no other month.
    days += 719468 - 719162; // days from 0001-01-01 to 1970-01-01 is 719162; shift to the civil epoch
    // An era is 400 years or 146,097 days, after which the calendar repeats. The adjustment for
    // negative days makes the division round down instead of towards zero.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are numbered from March as 0. For day 306, yoe is 0 and doy 306, so mp is 1532 / 153
    // = 10, d is 306 - 306 + 1 = 1 and m is 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a March-based year but belong to the next calendar year, hence
    // the added 1. Day 306 thus prints as 0001-01-01.
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%07lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(rest / 36'000'000'000),
                  static_cast<long long>(rest / 600'000'000 % 60), static_cast<long long>(rest / 10'000'000 % 60),
                  static_cast<long long>(rest % 10'000'000));
    return buf;
}

Json PrimitiveJson(const Graph::Primitive& p) {
    // The integer cases keep the low bits and read them with the sign of the stored type: bits
    // 0xFF give 255 as Byte and -1 as SByte.
    const std::uint64_t b = p.bits;
    switch (p.type) {
    case NrbfPrimitive::Boolean:
        return b != 0;
    case NrbfPrimitive::Byte:
        return static_cast<std::uint8_t>(b);
    case NrbfPrimitive::SByte:
        return static_cast<std::int8_t>(b);
    case NrbfPrimitive::Int16:
        return static_cast<std::int16_t>(b);
    case NrbfPrimitive::UInt16:
        return static_cast<std::uint16_t>(b);
    case NrbfPrimitive::Int32:
        return static_cast<std::int32_t>(b);
    case NrbfPrimitive::UInt32:
        return static_cast<std::uint32_t>(b);
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::TimeSpan:
        return static_cast<std::int64_t>(b);
    case NrbfPrimitive::UInt64:
        return b;
    case NrbfPrimitive::Single:
        // The bit pattern is reinterpreted, not converted as a number; a plain cast would turn the
        // pattern 0x3F800000 into 1065353216 instead of 1.0.
        return std::bit_cast<float>(static_cast<std::uint32_t>(b));
    case NrbfPrimitive::Double:
        return std::bit_cast<double>(b);
    case NrbfPrimitive::DateTime: {
        const DateTime d = NrbfRecords::DateTimeFromBits(b);
        return Json{{"ticks", d.ticks}, {"kind", KindName(d.kind)}, {"text", TicksText(d.ticks)}};
    }
    default:
        return p.text; // Char, Decimal
    }
}

std::string ElementTypeName(const NrbfMemberType& t) {
    switch (t.binaryType) {
    case NrbfBinaryType::Primitive:
        return NrbfPrimitiveName(t.primitive);
    case NrbfBinaryType::String:
        return "System.String";
    case NrbfBinaryType::Object:
        return "System.Object";
    case NrbfBinaryType::SystemClass:
    case NrbfBinaryType::Class:
        return t.className;
    case NrbfBinaryType::ObjectArray:
        return "System.Object[]";
    case NrbfBinaryType::StringArray:
        return "System.String[]";
    case NrbfBinaryType::PrimitiveArray:
        return std::string(NrbfPrimitiveName(t.primitive)) + "[]";
    }
    return "?";
}

Json ValueJson(const Graph& g, const Graph::Value& v, int depth);

Json ObjectJson(const Graph& g, const Graph::Object& o, int depth) {
    if (depth > MaxDepth) {
        throw NrbfError("objects nested too deeply to print");
    }
    if (const auto* s = std::get_if<Graph::StringObject>(&o)) {
        return s->text;
    }
    if (const auto* c = std::get_if<Graph::ClassObject>(&o)) {
        Json j{{"type", c->info->name}};
        // Only classes outside the system library carry a library name. Encode never looks at this
        // key.
        if (!c->info->isSystem) {
            j["library"] = g.libraries.at(c->info->libraryId);
        }
        Json members = Json::object();
        for (std::size_t i = 0; i < c->values.size(); ++i) {
            // Names and values are parallel lists, so there must be a name for each value. The
            // ordered JSON type keeps members in the order they are added here.
            members[c->info->memberNames[i]] = ValueJson(g, c->values[i], depth + 1);
        }
        j["members"] = std::move(members);
        return j;
    }
    const auto& a = std::get<Graph::ArrayObject>(o);
    Json j{{"type", ElementTypeName(a.elementType) + "[]"}};
    // Elements are always printed as one flat list, so the lengths are needed to recover the shape
    // of an array that does not have exactly one dimension.
    if (a.lengths.size() != 1) {
        j["lengths"] = a.lengths;
    }
    // Left out for the usual case of one dimension starting at 0. The size is tested first, so
    // front() is not called on an empty list.
    if (a.lowerBounds.size() != 1 || a.lowerBounds.front() != 0) {
        j["lowerBounds"] = a.lowerBounds;
    }
    Json elements = Json::array();
    for (const auto& e : a.elements) {
        // A run is written out in full: one value with count 3 becomes three equal JSON elements,
        // matching what PrintedValues counted.
        for (std::int32_t i = 0; i < e.count; ++i) {
            elements.push_back(ValueJson(g, e.value, depth + 1));
        }
    }
    j["elements"] = std::move(elements);
    return j;
}

// Only a reference leads further down, so depth matters for that case alone; nulls and primitives
// end the recursion.
Json ValueJson(const Graph& g, const Graph::Value& v, int depth) {
    if (std::holds_alternative<Graph::Null>(v)) {
        return nullptr;
    }
    if (const auto* p = std::get_if<Graph::Primitive>(&v)) {
        return PrimitiveJson(*p);
    }
    return ObjectJson(g, g.At(std::get<Graph::Reference>(v).id), depth);
}

// ---- JSON to records ----

// A whole number of the member's range; the JSON library's own conversion would wrap a larger
// number silently and truncate a fraction (undefined for one beyond the range).
template <class Int> Int Whole(const Json& j) {
    // The parser stores non-negative literals as unsigned and negative ones as signed, so each
    // kind has its own range test. For a 32-bit member 2147483647 passes here, 2147483648 fails
    // both tests and throws, and -5 is taken by the second. A literal such as 3.0 is a
    // floating-point number and is refused.
    if (j.is_number_unsigned() &&
        j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
        return static_cast<Int>(j.get<std::uint64_t>());
    }
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        const auto v = j.get<std::int64_t>();
        if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) {
            return static_cast<Int>(v);
        }
    }
    throw std::runtime_error("JSON value " + j.dump() + " is not a whole number from " +
                             std::to_string(std::numeric_limits<Int>::min()) + " to " +
                             std::to_string(std::numeric_limits<Int>::max()));
}
std::int32_t Int32(const Json& j) { return Whole<std::int32_t>(j); }

void CheckType(const Json& j, std::string_view expected) {
    // A missing "type" is accepted, so hand-written JSON may leave it out; only a name that is
    // present and different is an error.
    if (j.contains("type") && !NrbfRecords::TypeNameIs(j.at("type").get<std::string>(), expected)) {
        throw std::runtime_error("JSON holds " + j.at("type").get<std::string>() + ", the shape needs " +
                                 std::string(expected));
    }
}

// The result refers into j, which must outlive it. A value that is not an object, null included,
// has no "type" to check and makes at() throw.
const Json& Members(const Json& j, std::string_view type) {
    CheckType(j, type);
    return j.at("members");
}

const Json& Elements(const Json& j, std::string_view elementType) {
    // A bare JSON array is accepted in place of the object form and has no type name to check.
    if (j.is_array()) {
        return j;
    }
    CheckType(j, std::string(elementType) + "[]");
    return j.at("elements");
}

DateTime DateFrom(const Json& j) {
    const std::string kind = j.at("kind").get<std::string>();
    if (kind != "Local" && kind != "Utc" && kind != "Unspecified") {
        throw std::runtime_error("date kind " + kind);
    }
    return {Whole<std::int64_t>(j.at("ticks")), kind == "Local" ? DateTimeKind::Local
                                                : kind == "Utc" ? DateTimeKind::Utc
                                                                : DateTimeKind::Unspecified};
}

// One field from the member of its name, as Dump prints it; every member must be present.
template <class T> void FieldFrom(const Json& m, std::string_view name, T& field) {
    // at() throws for a missing name, so an incomplete record is never filled up with defaults.
    const Json& j = m.at(std::string(name));
    if constexpr (std::is_same_v<T, std::int32_t>) {
        field = Int32(j);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        field = DateFrom(j);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        field = j.is_null() ? std::nullopt : std::optional(j.get<std::string>());
    } else if constexpr (std::is_same_v<T, std::optional<std::vector<double>>>) {
        field = j.is_null() ? std::nullopt : std::optional(Elements(j, "Double").get<std::vector<double>>());
    } else if constexpr (std::is_same_v<T, ClsPlayModel::CellState>) {
        // The enumeration as Dump prints it (a boxed value) or as its bare number.
        field = static_cast<T>(Int32(j.is_object() ? Members(j, NrbfRecords::CellStateType).at("value__") : j));
    } else {
        // A type without a branch above ends up here and needs a conversion known to the JSON
        // library. Whole numbers are accepted for floating-point fields, so 3 loads as 3.0.
        field = j.get<T>(); // bool, float, double
    }
}

template <class Record> Record RecordFrom(const Json& members) {
    Record record{};
    // VisitFields hands over each field by reference with its name, and the field's own type
    // selects the branch of FieldFrom at compile time.
    VisitFields(record, [&members](std::string_view name, auto& field) { FieldFrom(members, name, field); });
    return record;
}

template <class Record> Record RecordFrom(const Json& j, std::string_view type) {
    return RecordFrom<Record>(Members(j, type));
}

// The type is checked twice, with "[]" added for the list and plain for each row. A null row
// throws, unlike in the board shape.
template <class Record> std::vector<Record> RowsFrom(const Json& j, std::string_view type) {
    std::vector<Record> rows;
    for (const Json& e : Elements(j, type)) {
        rows.push_back(RecordFrom<Record>(e, type));
    }
    return rows;
}

} // namespace

const std::vector<std::string>& SaveJson::ShapeNames() {
    // These names must match the comparisons in Encode, which tests the shape itself and does not
    // consult this list.
    static const std::vector<std::string> names = {"play-settings", "sound-settings", "game-record", "totals",
                                                   "ranking",       "timers",         "board",       "undo-count"};
    return names;
}

nlohmann::ordered_json SaveJson::Dump(const NrbfGraph& graph) {
    std::unordered_map<std::int32_t, std::uint64_t> memo;
    if (PrintedValues(graph, graph.rootId, 0, memo) > MaxPrintedValues) {
        throw NrbfError("the stream expands to more than " + std::to_string(MaxPrintedValues) +
                        " values when its shared objects are printed at each place");
    }
    return ObjectJson(graph, graph.Root(), 0);
}

std::vector<std::uint8_t> SaveJson::Encode(const std::string& shape, const nlohmann::ordered_json& j) {
    using R = NrbfRecords;
    const R records;
    if (shape == "play-settings") {
        return records.EncodePlaySetting(RecordFrom<PlaySettingStru>(j, R::PlaySettingType));
    }
    if (shape == "sound-settings") {
        return records.EncodeSoundSetting(RecordFrom<SoundSettingStru>(j, R::SoundSettingType));
    }
    // Both files hold the same record type, so the two names share one encoder.
    if (shape == "game-record" || shape == "totals") {
        return records.EncodeGamePlayInfo(RecordFrom<GamePlayInfoS>(j, R::GamePlayInfoType));
    }
    if (shape == "ranking") {
        return records.EncodeRanking(RowsFrom<GameRankInfo>(j, R::RankType));
    }
    if (shape == "timers") {
        return records.EncodeTimers(RowsFrom<ADInfoStru>(j, R::TimerType));
    }
    if (shape == "board") {
        R::BoardImage board;
        for (const Json& e : Elements(j, R::CellType)) {
            if (e.is_null()) {
                // An empty place still takes an entry; skipping it would move every later cell to
                // another index.
                board.emplace_back();
            } else {
                board.emplace_back(RecordFrom<R::Cell>(e, R::CellType));
            }
        }
        return records.EncodeBoard(board);
    }
    if (shape == "undo-count") {
        // The count is read from the object form of a boxed integer, {"members": {"m_value": 3}};
        // a bare 3 has no "members" and throws.
        return R::EncodeUndoCount(Int32(Members(j, R::Int32Type).at("m_value")));
    }
    throw std::runtime_error("unknown shape " + shape);
}
