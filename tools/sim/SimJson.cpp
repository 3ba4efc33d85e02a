#include "SimJson.h"

#include <stdexcept>

using Json = SimJson::Json;

Json SimJson::Board(const ClsPlay::BoardImage& image) {
    Json out = Json::array();
    for (const auto& entry : image) {
        if (!entry) {
            out.push_back(nullptr);
            continue;
        }
        out.push_back({{"BeadCellidx_", entry->BeadCellidx_},
                       {"Aidx_", entry->Aidx_},
                       {"Value_", entry->Value_},
                       {"row_", entry->row_},
                       {"col_", entry->col_},
                       {"x_", entry->x_},
                       {"y_", entry->y_},
                       {"Score_", entry->Score_},
                       {"state_", static_cast<std::int32_t>(entry->state_)}});
    }
    return out;
}

Json SimJson::Game(const ClsData::GamePlayInfoS& game) {
    Json counts = nullptr;
    if (game.PlayRescueCount_) {
        counts = *game.PlayRescueCount_;
    }
    return {{"Score_", game.Score_},         {"RescueTot_", game.RescueTot_}, {"MaxValue_", game.MaxValue_},
            {"NextValue1_", game.NextValue1_}, {"NextValue2_", game.NextValue2_}, {"ItemUse1_", game.ItemUse1_},
            {"ItemUse2_", game.ItemUse2_},     {"ItemUse3_", game.ItemUse3_},   {"ItemUse4_", game.ItemUse4_},
            {"PlayRescueCount_", counts}};
}

ClsPlay::BoardImage SimJson::BoardFrom(const Json& json) {
    if (!json.is_array()) {
        throw std::runtime_error("\"board\" must be an array of entries");
    }
    ClsPlay::BoardImage image;
    for (const Json& e : json) {
        if (e.is_null()) {
            image.emplace_back();
            continue;
        }
        ClsPlay::BeadCellData cell;
        cell.BeadCellidx_ = e.at("BeadCellidx_").get<std::int32_t>();
        cell.Aidx_ = e.at("Aidx_").get<std::int32_t>();
        cell.Value_ = e.at("Value_").get<std::int32_t>();
        cell.row_ = e.at("row_").get<std::int32_t>();
        cell.col_ = e.at("col_").get<std::int32_t>();
        cell.x_ = e.at("x_").get<float>();
        cell.y_ = e.at("y_").get<float>();
        cell.Score_ = e.at("Score_").get<double>();
        cell.state_ = static_cast<ClsPlay::CellState>(e.at("state_").get<std::int32_t>());
        image.push_back(cell);
    }
    return image;
}

ClsData::GamePlayInfoS SimJson::GameFrom(const Json& json) {
    ClsData::GamePlayInfoS game;
    game.NextValue1_ = -1;
    game.NextValue2_ = -1;
    game.ItemUse1_ = game.ItemUse2_ = game.ItemUse3_ = game.ItemUse4_ = 4;
    game.PlayRescueCount_ = std::vector<double>(static_cast<std::size_t>(ClsData::ReAniCnt), 0.0);
    auto read = [&json](const char* name, auto& field) {
        if (json.contains(name)) {
            field = json.at(name).get<std::remove_reference_t<decltype(field)>>();
        }
    };
    read("Score_", game.Score_);
    read("RescueTot_", game.RescueTot_);
    read("MaxValue_", game.MaxValue_);
    read("NextValue1_", game.NextValue1_);
    read("NextValue2_", game.NextValue2_);
    read("ItemUse1_", game.ItemUse1_);
    read("ItemUse2_", game.ItemUse2_);
    read("ItemUse3_", game.ItemUse3_);
    read("ItemUse4_", game.ItemUse4_);
    if (json.contains("PlayRescueCount_")) {
        const Json& counts = json.at("PlayRescueCount_");
        if (counts.is_null()) {
            game.PlayRescueCount_.reset();
        } else {
            game.PlayRescueCount_ = counts.get<std::vector<double>>();
        }
    }
    return game;
}
