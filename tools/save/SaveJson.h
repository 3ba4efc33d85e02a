#pragma once
// JSON forms of save files for zoodrop-save: any stream as JSON (root type and members in stored
// order, references expanded), and the game's records back from that JSON by shape name.

#include "state/NrbfGraph.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

class SaveJson {
public:
    // Shape names accepted by Encode, in the order the help text lists them.
    static const std::vector<std::string>& ShapeNames();

    // Throws NrbfError when shared objects, printed at each place, would expand the stream beyond
    // a million values (a small file could otherwise print an exponential number of them); the
    // count is taken before anything is printed.
    static nlohmann::ordered_json Dump(const NrbfGraph& graph);

    // The file bytes of `shape` from JSON as Dump prints it. Throws std::runtime_error (or a
    // nlohmann::json exception) for an unknown shape, a type that is not the shape's, or a
    // member that is missing or of the wrong JSON type.
    static std::vector<std::uint8_t> Encode(const std::string& shape, const nlohmann::ordered_json& json);
};
