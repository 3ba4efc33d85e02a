#include "online/CloudPayload.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

json Parse(std::string_view text) {
    if (text.size() > CloudPayload::MaxBytes) {
        throw CloudPayloadError("payload larger than " + std::to_string(CloudPayload::MaxBytes) + " bytes");
    }
    json value;
    try {
        value = json::parse(text, [](int depth, json::parse_event_t, json&) {
            if (depth > CloudPayload::MaxDepth) {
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

const json* Member(const json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void ReadBool(const json& object, const char* name, bool& field) {
    if (const json* value = Member(object, name)) {
        if (!value->is_boolean()) {
            throw CloudPayloadError(std::string(name) + " is not a boolean");
        }
        field = value->get<bool>();
    }
}

void ReadDouble(const json& object, const char* name, double& field) {
    if (const json* value = Member(object, name)) {
        if (!value->is_number()) {
            throw CloudPayloadError(std::string(name) + " is not a number");
        }
        field = value->get<double>();
    }
}

std::int32_t CheckedInt(const json& value, const char* name, std::int64_t low, std::int64_t high) {
    std::int64_t number = 0;
    if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        number = u > static_cast<std::uint64_t>(high) ? high + 1 : static_cast<std::int64_t>(u);
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!(d >= static_cast<double>(low) && d <= static_cast<double>(high)) || std::floor(d) != d) {
            throw CloudPayloadError(std::string(name) + " is not a whole number in range");
        }
        number = static_cast<std::int64_t>(d);
    } else {
        throw CloudPayloadError(std::string(name) + " is not an integer");
    }
    if (number < low || number > high) {
        throw CloudPayloadError(std::string(name) + " is out of range");
    }
    return static_cast<std::int32_t>(number);
}

void ReadInt(const json& object, const char* name, std::int32_t& field,
             std::int64_t low = std::numeric_limits<std::int32_t>::min(),
             std::int64_t high = std::numeric_limits<std::int32_t>::max()) {
    if (const json* value = Member(object, name)) {
        field = CheckedInt(*value, name, low, high);
    }
}

void ReadRescueCounts(const json& object, std::optional<std::vector<double>>& field) {
    const auto count = static_cast<std::size_t>(ClsData::ReAniCnt);
    field = std::vector<double>(count, 0.0);
    const json* value = Member(object, "PlayRescueCount_");
    if (value == nullptr || value->is_null() || (value->is_array() && value->empty())) {
        return;
    }
    if (!value->is_array()) {
        throw CloudPayloadError("PlayRescueCount_ is not an array");
    }
    if (value->size() != count) {
        throw CloudPayloadError("PlayRescueCount_ holds " + std::to_string(value->size()) + " counts, not " +
                                std::to_string(count));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const json& item = (*value)[i];
        if (!item.is_number()) {
            throw CloudPayloadError("PlayRescueCount_ holds something that is not a number");
        }
        (*field)[i] = item.get<double>();
    }
}

// JSON has no NaN or infinity (they would be written as null, which no load accepts): a record
// holding one cannot be saved, and the save ends with its error instead of reporting success.
double Finite(double value, const char* name) {
    if (!std::isfinite(value)) {
        throw CloudPayloadError(std::string(name) + " is not a finite number");
    }
    return value;
}

std::string Dump(const ordered_json& value) {
    // Never throws: every text member is the game's own.
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

} // namespace

std::string CloudPayload::Write(const ClsData::PlaySettingStru& record) {
    ordered_json out;
    out["FirstGame"] = record.FirstGame;
    out["TestMode"] = record.TestMode;
    out["IsGameCompleted"] = record.IsGameCompleted;
    out["IsTutorialMode"] = record.IsTutorialMode;
    out["IsUseTurningFource"] = record.IsUseTurningFource;
    out["LangSelect"] = record.LangSelect;
    out["JoyPos"] = record.JoyPos;
    return Dump(out);
}

std::string CloudPayload::Write(const ClsData::GamePlayInfoS& record) {
    ordered_json out;
    out["Score_"] = Finite(record.Score_, "Score_");
    out["RescueTot_"] = Finite(record.RescueTot_, "RescueTot_");
    out["MaxValue_"] = record.MaxValue_;
    out["NextValue1_"] = record.NextValue1_;
    out["NextValue2_"] = record.NextValue2_;
    out["ItemUse1_"] = record.ItemUse1_;
    out["ItemUse2_"] = record.ItemUse2_;
    out["ItemUse3_"] = record.ItemUse3_;
    out["ItemUse4_"] = record.ItemUse4_;
    ordered_json counts = ordered_json::array();
    if (record.PlayRescueCount_) {
        for (double count : *record.PlayRescueCount_) {
            counts.push_back(Finite(count, "PlayRescueCount_"));
        }
    }
    out["PlayRescueCount_"] = std::move(counts);
    return Dump(out);
}

std::string CloudPayload::Write(const ClsData::GameRankInfo& record) {
    ordered_json out;
    out["RescueCnt"] = Finite(record.RescueCnt, "RescueCnt");
    out["Score"] = Finite(record.Score, "Score");
    out["MaxValue_"] = record.MaxValue_;
    out["CurrPlay"] = record.CurrPlay;
    return Dump(out);
}

ClsData::PlaySettingStru CloudPayload::ReadPlaySetting(std::string_view text) {
    const json in = Parse(text);
    ClsData::PlaySettingStru record{};
    ReadBool(in, "FirstGame", record.FirstGame);
    ReadBool(in, "TestMode", record.TestMode);
    ReadBool(in, "IsGameCompleted", record.IsGameCompleted);
    ReadBool(in, "IsTutorialMode", record.IsTutorialMode);
    ReadBool(in, "IsUseTurningFource", record.IsUseTurningFource);
    ReadInt(in, "LangSelect", record.LangSelect);
    ReadInt(in, "JoyPos", record.JoyPos);
    return record;
}

ClsData::GamePlayInfoS CloudPayload::ReadGamePlayInfo(std::string_view text) {
    const json in = Parse(text);
    ClsData::GamePlayInfoS record{};
    ReadDouble(in, "Score_", record.Score_);
    ReadDouble(in, "RescueTot_", record.RescueTot_);
    ReadInt(in, "MaxValue_", record.MaxValue_, 0, ClsData::ReAniCnt);
    ReadInt(in, "NextValue1_", record.NextValue1_, -1, ClsData::ReAniCnt);
    ReadInt(in, "NextValue2_", record.NextValue2_, -1, ClsData::ReAniCnt);
    ReadInt(in, "ItemUse1_", record.ItemUse1_);
    ReadInt(in, "ItemUse2_", record.ItemUse2_);
    ReadInt(in, "ItemUse3_", record.ItemUse3_);
    ReadInt(in, "ItemUse4_", record.ItemUse4_);
    ReadRescueCounts(in, record.PlayRescueCount_);
    return record;
}

ClsData::GameRankInfo CloudPayload::ReadRankInfo(std::string_view text) {
    const json in = Parse(text);
    ClsData::GameRankInfo record;
    ReadDouble(in, "RescueCnt", record.RescueCnt);
    ReadDouble(in, "Score", record.Score);
    ReadInt(in, "MaxValue_", record.MaxValue_, 0, ClsData::ReAniCnt);
    ReadBool(in, "CurrPlay", record.CurrPlay);
    record.WDate = DateTime{}; // the earliest date: WDate is not carried
    return record;
}
