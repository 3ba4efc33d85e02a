#include "online/CloudPayload.h"

#include "state/ClsData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

json Parse(std::string_view text) {
    // The size is checked first, so an oversized text costs no parse.
    if (text.size() > CloudPayload::MaxBytes) {
        throw CloudPayloadError("payload larger than " + std::to_string(CloudPayload::MaxBytes) + " bytes");
    }
    json value;
    try {
        value = json::parse(text, [](int depth, json::parse_event_t, json&) {
            if (depth > CloudPayload::MaxDepth) {
                // CloudPayloadError is not a json::exception, so this throw passes the catch below
                // with its own message.
                throw CloudPayloadError("payload nested too deeply");
            }
            return true;
        });
    } catch (const json::exception& e) {
        throw CloudPayloadError(std::string("payload is not JSON: ") + e.what());
    }
    if (!value.is_object()) {
        throw CloudPayloadError("payload is not a JSON object");
    }
    return value;
}

// The pointer leads into `object` and is valid only while that lives. nullptr means the member is
// absent, which is not an error for the readers.
const json* Member(const json& object, std::string_view name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::string Name(std::string_view name) { return std::string(name); }

void ReadBool(const json& object, std::string_view name, bool& field) {
    if (const json* value = Member(object, name)) {
        // A null counts as present, so it fails the type check instead of leaving the default.
        if (!value->is_boolean()) {
            throw CloudPayloadError(Name(name) + " is not a boolean");
        }
        field = value->get<bool>();
    }
}

void ReadDouble(const json& object, std::string_view name, double& field) {
    if (const json* value = Member(object, name)) {
        // Whole numbers are accepted too: 12 reads as 12.0.
        if (!value->is_number()) {
            throw CloudPayloadError(Name(name) + " is not a number");
        }
        field = value->get<double>();
    }
}

std::int32_t CheckedInt(const json& value, std::string_view name, std::int64_t low, std::int64_t high) {
    std::int64_t number = 0;
    if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        number = u > static_cast<std::uint64_t>(high) ? high + 1 : static_cast<std::int64_t>(u);
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // A float must be whole: 3.0 passes and 3.5 does not. The range test comes before the cast
        // because converting a double that the target type cannot hold is undefined.
        if (!(d >= static_cast<double>(low) && d <= static_cast<double>(high)) || std::floor(d) != d) {
            throw CloudPayloadError(Name(name) + " is not a whole number in range");
        }
        number = static_cast<std::int64_t>(d);
    } else {
        throw CloudPayloadError(Name(name) + " is not an integer");
    }
    if (number < low || number > high) {
        throw CloudPayloadError(Name(name) + " is out of range");
    }
    // The bounds from RangeOf lie within 32 bits, so after the range test this cast loses nothing.
    return static_cast<std::int32_t>(number);
}

// Both ends are inclusive. The defaults span the whole 32-bit range, which RangeOf returns for
// names it does not list.
struct IntRange {
    std::int64_t low = std::numeric_limits<std::int32_t>::min();
    std::int64_t high = std::numeric_limits<std::int32_t>::max();
};

// An integer field that holds an animal level must name one the board can show (a coming animal
// may also be -1, not chosen yet); every other integer takes its type's whole range.
IntRange RangeOf(std::string_view name) {
    // The level fields are matched by exact name, so renaming one in the field table must be
    // followed here, or it falls back to the full range.
    if (name == "MaxValue_") {
        return {0, ClsData::ReAniCnt};
    }
    if (name == "NextValue1_" || name == "NextValue2_") {
        return {-1, ClsData::ReAniCnt};
    }
    return {};
}

void ReadInt(const json& object, std::string_view name, std::int32_t& field) {
    if (const json* value = Member(object, name)) {
        const IntRange range = RangeOf(name);
        field = CheckedInt(*value, name, range.low, range.high);
    }
}

void ReadRescueCounts(const json& object, std::string_view name, std::optional<std::vector<double>>& field) {
    const auto count = static_cast<std::size_t>(ClsData::ReAniCnt);
    // The zeros go in before the member is looked up, so a missing, null or empty array returns
    // with a full-length field. An array of another length is an error; it is not padded or cut.
    field = std::vector<double>(count, 0.0);
    const json* value = Member(object, name);
    if (value == nullptr || value->is_null() || (value->is_array() && value->empty())) {
        return;
    }
    if (!value->is_array()) {
        throw CloudPayloadError(Name(name) + " is not an array");
    }
    if (value->size() != count) {
        throw CloudPayloadError(Name(name) + " holds " + std::to_string(value->size()) + " counts, not " +
                                std::to_string(count));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const json& item = (*value)[i];
        if (!item.is_number()) {
            throw CloudPayloadError(Name(name) + " holds something that is not a number");
        }
        (*field)[i] = item.get<double>();
    }
}

// JSON has no NaN or infinity (they would be written as null, which no load accepts): a record
// holding one cannot be saved, and the save ends with its error instead of reporting success.
double Finite(double value, std::string_view name) {
    if (!std::isfinite(value)) {
        throw CloudPayloadError(Name(name) + " is not a finite number");
    }
    return value;
}

// The cloud copy carries no dates: a ranking row's WDate is neither written nor read.
template <class T> constexpr bool Carried = !std::is_same_v<T, DateTime>;

template <class Record> std::string WriteRecord(const Record& record) {
    // The ordered type keeps insertion order, so the members follow the field table; plain json
    // would sort them by name.
    ordered_json out;
    VisitFields(record, [&out](std::string_view name, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, double>) {
            out[Name(name)] = Finite(value, name);
        } else if constexpr (std::is_same_v<T, std::optional<std::vector<double>>>) {
            ordered_json counts = ordered_json::array(); // an absent array is written empty
            if (value) {
                for (double count : *value) {
                    counts.push_back(Finite(count, name));
                }
            }
            out[Name(name)] = std::move(counts);
        } else if constexpr (Carried<T>) {
            // A field of a new type stops the build here until it is given a JSON form.
            static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t>, "no JSON form for this field");
            out[Name(name)] = value;
        }
    });
    // Never throws: every text member is the game's own.
    return out.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// A fresh record: members that are present set their fields, the others keep their zero values.
template <class Record> Record ReadRecord(std::string_view text) {
    // The record is filled locally, so a throw from one of its fields leaves the caller's own
    // record untouched.
    const json in = Parse(text);
    Record record{};
    VisitFields(record, [&in](std::string_view name, auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) {
            ReadBool(in, name, field);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            ReadInt(in, name, field);
        } else if constexpr (std::is_same_v<T, double>) {
            ReadDouble(in, name, field);
        } else if constexpr (std::is_same_v<T, std::optional<std::vector<double>>>) {
            ReadRescueCounts(in, name, field);
        } else {
            // Only a field type that is not carried may land here, so a new type cannot be passed
            // over silently while reading.
            static_assert(!Carried<T>, "no JSON form for this field");
        }
    });
    return record;
}

} // namespace

std::string CloudPayload::Write(const PlaySettingStru& record) { return WriteRecord(record); }

std::string CloudPayload::Write(const GamePlayInfoS& record) { return WriteRecord(record); }

std::string CloudPayload::Write(const GameRankInfo& record) { return WriteRecord(record); }

PlaySettingStru CloudPayload::ReadPlaySetting(std::string_view text) { return ReadRecord<PlaySettingStru>(text); }

GamePlayInfoS CloudPayload::ReadGamePlayInfo(std::string_view text) { return ReadRecord<GamePlayInfoS>(text); }

GameRankInfo CloudPayload::ReadRankInfo(std::string_view text) { return ReadRecord<GameRankInfo>(text); }
