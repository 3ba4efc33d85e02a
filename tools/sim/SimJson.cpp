/*
 * Turns board images and game records into ordered JSON and back. Both directions walk the same
 * field tables with VisitFields, so names and order agree, and the conversion of a single value
 * sits in Plain and FromPlain, which must stay mirror images of each other. An empty board entry
 * is written as null and read back as an empty entry.
 */
#include "SimJson.h"

#include "state/ClsData.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

using Json = SimJson::Json;

namespace {

using Counts = std::optional<std::vector<double>>;

// A field as the simulator prints it: an enumeration as its number, an absent array as null.
template <class T> Json Plain(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, Counts>) {
        return value ? Json(*value) : Json(nullptr);
    } else {
        return value;
    }
}

template <class T> void FromPlain(const Json& json, T& field) {
    if constexpr (std::is_enum_v<T>) {
        field = static_cast<T>(json.get<std::underlying_type_t<T>>());
    } else if constexpr (std::is_same_v<T, Counts>) {
        // Null and an empty array stay distinct: null gives an absent array, [] a present one with
        // no elements.
        field = json.is_null() ? std::nullopt : Counts(json.get<std::vector<double>>());
    } else {
        field = json.get<T>();
    }
}

template <class Record> Json RecordJson(const Record& record) {
    Json out = Json::object();
    VisitFields(record, [&out](std::string_view name, const auto& value) { out[std::string(name)] = Plain(value); });
    return out;
}

} // namespace

Json SimJson::Board(const BoardRules::BoardImage& image) {
    Json out = Json::array();
    for (const auto& entry : image) {
        out.push_back(entry ? RecordJson(*entry) : Json(nullptr));
    }
    return out;
}

Json SimJson::Game(const GamePlayInfoS& game) { return RecordJson(game); }

BoardRules::BoardImage SimJson::BoardFrom(const Json& json) {
    if (!json.is_array()) {
        throw std::runtime_error("\"board\" must be an array of entries");
    }
    BoardRules::BoardImage image;
    for (const Json& e : json) {
        if (e.is_null()) {
            image.emplace_back();
            continue;
        }
        BoardRules::BeadCellData cell;
        // at() throws on a missing key, so a cell must be given complete, unlike the game record
        // below.
        VisitFields(cell, [&e](std::string_view name, auto& field) { FromPlain(e.at(std::string(name)), field); });
        image.push_back(cell);
    }
    return image;
}

GamePlayInfoS SimJson::GameFrom(const Json& json) {
    GamePlayInfoS game;
    // The defaults go in before the visit, which leaves a field alone when the JSON lacks its key.
    game.NextValue1_ = -1;
    game.NextValue2_ = -1;
    SetItemUses(game, 4);
    game.PlayRescueCount_ = std::vector<double>(static_cast<std::size_t>(ClsData::ReAniCnt), 0.0);
    VisitFields(game, [&json](std::string_view name, auto& field) {
        if (const auto it = json.find(std::string(name)); it != json.end()) {
            FromPlain(*it, field);
        }
    });
    return game;
}
