#pragma once
// The game's save records as [MS-NRBF] streams: one encode and one decode per stored shape.
// Encoding writes exactly the records, ids and layout of the .NET binary formatter; decoding
// accepts any stream a standard formatter could write for the shape and checks the root type,
// every member's name and declared type, and every value's type. Failures throw NrbfError.
// Each record's members, their order and their stored types come from its field table.
// SaveFiles uses it for the eight files; the inspector, the fuzzer and the benchmarks use it alone.

#include "state/ADInfoStru.h"
#include "state/BoardModel.h"
#include "state/GamePlayInfoS.h"
#include "state/GameRankInfo.h"
#include "state/NrbfGraph.h"
#include "state/NrbfMemberType.h"
#include "state/PlaySettingStru.h"
#include "state/SoundSettingStru.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class NrbfRecords {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Cell = ClsPlayModel::BeadCellData;
    // The board image: entry i mirrors position i; an entry may be null (a slot never filled).
    using BoardImage = std::vector<std::optional<Cell>>;

    // Class names written for the records ("owner class+record").
    static constexpr std::string_view PlaySettingType = "ClsData+PlaySettingStru";
    static constexpr std::string_view SoundSettingType = "ClsData+SoundSettingStru";
    static constexpr std::string_view GamePlayInfoType = "ClsData+GamePlayInfoS";
    static constexpr std::string_view RankType = "ClsData+GameRankInfo";
    static constexpr std::string_view TimerType = "ClsData+ADInfoStru";
    static constexpr std::string_view CellType = "ClsPlay+BeadCellData";
    static constexpr std::string_view CellStateType = "ClsPlay+CellState";
    static constexpr std::string_view Int32Type = "System.Int32";

    // `libraryName` is the game's library as written into BinaryLibrary records.
    explicit NrbfRecords(std::string libraryName = ZOODROP_LIBRARY_NAME);

    Bytes EncodePlaySetting(const PlaySettingStru& value) const;
    Bytes EncodeSoundSetting(const SoundSettingStru& value) const;
    Bytes EncodeGamePlayInfo(const GamePlayInfoS& value) const;
    Bytes EncodeRanking(std::span<const GameRankInfo> rows) const;
    Bytes EncodeTimers(std::span<const ADInfoStru> rows) const;
    Bytes EncodeBoard(const BoardImage& board) const;
    static Bytes EncodeUndoCount(std::int32_t value);

    static PlaySettingStru DecodePlaySetting(std::span<const std::uint8_t> bytes);
    static SoundSettingStru DecodeSoundSetting(std::span<const std::uint8_t> bytes);
    static GamePlayInfoS DecodeGamePlayInfo(std::span<const std::uint8_t> bytes);
    static std::vector<GameRankInfo> DecodeRanking(std::span<const std::uint8_t> bytes);
    static std::vector<ADInfoStru> DecodeTimers(std::span<const std::uint8_t> bytes);
    static BoardImage DecodeBoard(std::span<const std::uint8_t> bytes);
    static std::int32_t DecodeUndoCount(std::span<const std::uint8_t> bytes);

    // The generic parse, knowing the member types of the game's classes for records written
    // without them.
    static NrbfGraph ReadGraph(std::span<const std::uint8_t> bytes);
    static std::optional<NrbfMemberType> GameMemberType(std::string_view className, std::string_view member);

    // "ClsData+GameRankInfo" also matches a namespace-qualified "Game.ClsData+GameRankInfo".
    static bool TypeNameIs(std::string_view written, std::string_view expected);

    // The 62-bit tick count and kind bits of the format's DateTime.
    static DateTime DateTimeFromBits(std::uint64_t bits);

private:
    std::string library_;
};
