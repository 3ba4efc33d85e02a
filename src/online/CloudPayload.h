#pragma once
// The JSON text of one cloud saved game: a record's fields as members under their field names,
// in the order of its field table, with nothing around them. Writing and reading are used by CloudSave;
// reading is also what the payload fuzzer drives, because the text comes from outside.
//
// Reading builds a fresh record: a member that is present sets its field, a missing one leaves
// the field's zero value; unknown members are ignored. A payload the game could not use throws
// CloudPayloadError: not a JSON object, too large or nested too deeply, a member of the wrong
// type, an integer outside its field, an animal level outside 0..23 (or -1..23 for the coming
// animals), or a rescue array whose length is not ReAniCnt. An empty or null rescue array (the
// form in which a record without one is written) reads as ReAniCnt zeros, so that the totals
// always carry a full array. A ranking row's WDate is not written and reads as the earliest date.

#include "state/GamePlayInfoS.h"
#include "state/GameRankInfo.h"
#include "state/PlaySettingStru.h"

#include <stdexcept>
#include <string>
#include <string_view>

class CloudPayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CloudPayload {
public:
    static constexpr std::size_t MaxBytes = std::size_t{64} * 1024;
    static constexpr int MaxDepth = 4;

    static std::string Write(const PlaySettingStru& record);
    static std::string Write(const GamePlayInfoS& record);
    static std::string Write(const GameRankInfo& record);

    static PlaySettingStru ReadPlaySetting(std::string_view text);
    static GamePlayInfoS ReadGamePlayInfo(std::string_view text);
    static GameRankInfo ReadRankInfo(std::string_view text);
};
