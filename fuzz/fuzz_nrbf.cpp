// Feeds arbitrary bytes to the save-file reader as every shape of the game. A stream may only be
// rejected with NrbfError; one that decodes must survive a round trip through the writer. Every
// stream the reader takes is also printed as zoodrop-save dump prints it (bounded, or NrbfError).

#include "save/SaveJson.h"
#include "state/NrbfError.h"
#include "state/NrbfRecords.h"

#include <cstdlib>

namespace {

const NrbfRecords records;

// Decodes as one shape; when that succeeds, encoding and decoding again gives the same value.
template <class Decode, class Encode> void Check(std::span<const std::uint8_t> bytes, Decode decode, Encode encode) {
    try {
        const auto value = decode(bytes);
        const auto again = decode(encode(value));
        // Compare bitwise-sensitive fields through a second encoding: NaN != NaN as doubles.
        if (encode(again) != encode(value)) {
            std::abort();
        }
    } catch (const NrbfError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const NrbfGraph graph = NrbfRecords::ReadGraph(bytes);
        try {
            SaveJson::Dump(graph);
        } catch (const NrbfError&) {
        }
    } catch (const NrbfError&) {
        return 0; // no shape can decode what the generic reader rejects
    }
    Check(bytes, NrbfRecords::DecodePlaySetting, [](const auto& v) { return records.EncodePlaySetting(v); });
    Check(bytes, NrbfRecords::DecodeSoundSetting, [](const auto& v) { return records.EncodeSoundSetting(v); });
    Check(bytes, NrbfRecords::DecodeGamePlayInfo, [](const auto& v) { return records.EncodeGamePlayInfo(v); });
    Check(bytes, NrbfRecords::DecodeRanking, [](const auto& v) { return records.EncodeRanking(v); });
    Check(bytes, NrbfRecords::DecodeTimers, [](const auto& v) { return records.EncodeTimers(v); });
    Check(bytes, NrbfRecords::DecodeBoard, [](const auto& v) { return records.EncodeBoard(v); });
    Check(bytes, NrbfRecords::DecodeUndoCount, NrbfRecords::EncodeUndoCount);
    return 0;
}
