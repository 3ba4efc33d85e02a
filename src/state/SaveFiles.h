#pragma once
// The eight save files of the data directory (and the game's ninth, its log): one typed read and one typed write per
// file, and the deletion of a stored game. Reads never throw: they report Missing, Empty, Loaded or Failed (with the
// message) and the calling routine applies its fallback and logs. Writes replace the file atomically (old file kept on
// failure) and throw on failure for the caller to log, or, for files made by Queued, go through a write queue that
// reports the failure later. Anything but a regular file of at most MaxFileBytes fails without being read. A read first
// waits for the game's queued writes of that file, so it never sees an older content.
// A regular file with content that fails is first copied to "<name>.refused" (replacing an older
// copy), before any write can replace it, and the failure's message names the copy: its rows
// can be mended with the save-file tool and put back.

// The three files of a game in progress are written together by WriteTurn (FileSet, folder
// "Turn"): a turn is stored whole or not at all. Their reads look into a committed "Turn" folder
// first, and any other write or removal of one of them finishes that folder first.

#include "platform/io/FileSet.h"
#include "platform/io/FileWriteQueue.h"
#include "state/ADInfoStru.h"
#include "state/BoardModel.h"
#include "state/GameLog.h"
#include "state/GamePlayInfoS.h"
#include "state/GameRankInfo.h"
#include "state/NrbfRecords.h"
#include "state/PlaySettingStru.h"
#include "state/SoundSettingStru.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameState;

class SaveFiles {
public:
    // File names, appended unchanged to the data directory (leading slash included).
    static constexpr std::string_view PlaySettingFile = "/LcP5GkPse7db8mSgKct7h.icfg";
    static constexpr std::string_view SoundSettingFile = "/Szb5oJKuDwne8dSXkwe2t.icfg";
    static constexpr std::string_view GamePlayTotalFile = "/Iop4RswS7XcBzq8Bmkd9Mgf.icfg";
    static constexpr std::string_view RankFile = "/RgSz5lPeRhu8Lkv3ouNx5S.icfg";
    static constexpr std::string_view ADInfoFile = "/ApRwi6MdsqT9xZj2OpeAs.icfg";
    static constexpr std::string_view BoardImageFile = "/Ger4BuGh6moWX8bRwcqlzwP.icfg";
    static constexpr std::string_view GamePlayCurrFile = "/PcF9dfrWsE3zOPdvT7UixNI.icfg";
    static constexpr std::string_view UndoCountFile = "/Uxz4NfrWdE3zOPdok8UixNI.icfg";
    // The ninth file, the game's own: its seed, draws and moves (GameLog, a short text).
    static constexpr std::string_view GameLogFile = "/ZooDropGame.log";

    // The folder name of WriteTurn's FileSet ("Turn.new" while written, "Turn" once committed).
    static constexpr std::string_view TurnSetName = "Turn";

    using BoardImage = NrbfRecords::BoardImage;

    // The game's largest file, the board image, is under 3 KB. A larger file is no save of the
    // game, and reading it whole and parsing it would cost memory in proportion to its size.
    static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{256} * 1024;

    // Appended to a file's path for the copy of its last refused content.
    static constexpr std::string_view RefusedSuffix = ".refused";
    // A refused file larger than this is not copied: it is no save of the game that grew.
    static constexpr std::uintmax_t MaxRefusedCopyBytes = 64 * MaxFileBytes;

    enum class Outcome { Missing, Empty, Loaded, Failed };

    template <class T> struct Result {
        Outcome outcome = Outcome::Missing;
        std::optional<T> value; // set when Loaded
        std::string message;    // set when Failed: what went wrong, for the log line
    };

    // `dataDirectory` is gameState.G_RootPAthpersistentDataPath in the game, a temp dir in tests.
    // `sync` false skips fsync (benchmarks only: a save must survive a power cut).
    explicit SaveFiles(std::string dataDirectory, bool sync = true, std::string libraryName = ZOODROP_LIBRARY_NAME);
    // The files of the game's data directory as it is now.
    static SaveFiles OfGame(const GameState& game);

    // The same files, written and deleted through `queue`: a write returns once its bytes are
    // queued, and a failure goes to `onFailure` (on the thread that delivers the queue's
    // failures) instead of being thrown. Encoding still happens, and throws, in the call.
    SaveFiles Queued(FileWriteQueue& queue, FileWriteQueue::FailureReport onFailure) const;
    // The same for one call of the writing routine whose log prefix is `logPrefix`: writes go
    // through the game's write queue, and the first that fails is logged as "<logPrefix><message>".
    SaveFiles LoggedAs(std::string_view logPrefix) const;

    std::string PathOf(std::string_view fileName) const { return directory_ + std::string(fileName); }

    Result<PlaySettingStru> ReadPlaySetting() const;
    Result<SoundSettingStru> ReadSoundSetting() const;
    Result<GamePlayInfoS> ReadGamePlayTotal() const;
    Result<std::vector<GameRankInfo>> ReadRank() const;
    Result<std::vector<ADInfoStru>> ReadADInfo() const;
    Result<BoardImage> ReadBoardImage() const;
    Result<GamePlayInfoS> ReadGamePlayCurr() const;
    Result<std::int32_t> ReadUndoCount() const;
    Result<GameLog> ReadGameLog() const;

    void WritePlaySetting(const PlaySettingStru& value) const;
    void WriteSoundSetting(const SoundSettingStru& value) const;
    void WriteGamePlayTotal(const GamePlayInfoS& value) const;
    void WriteRank(const std::vector<GameRankInfo>& rows) const;
    void WriteADInfo(const std::vector<ADInfoStru>& rows) const;
    void WriteBoardImage(const BoardImage& board) const;
    void WriteGamePlayCurr(const GamePlayInfoS& value) const;
    void WriteUndoCount(std::int32_t value) const;
    void WriteGameLog(const GameLog& log) const;

    // The board image, the game record and the undo count of one settled turn, replaced together.
    void WriteTurn(const BoardImage& board, const GamePlayInfoS& record, std::int32_t undoCount) const;
    // Finishes a turn that a killed or failed write committed but did not move into place (the
    // start of the game calls it, so that tools find the newest files at their names).
    void SettleTurn() const;

    // Ends a stored game: removes the board image, then the game record, each if it exists.
    // The undo count file stays.
    void DeleteGamePlayInfo() const;

private:
    template <class T, class Decode> Result<T> Read(std::string_view fileName, Decode decode) const;
    void Write(std::string_view fileName, std::vector<std::uint8_t> bytes) const;
    void Remove(std::string_view fileName) const;
    // Copies the refused regular file at `path` (read for the file at `plainPath`) to the
    // ".refused" name of `plainPath`; the text for the log.
    std::string KeepRefusedCopy(const std::string& path, const std::string& plainPath) const;
    // Where a read of the file finds its newest content.
    std::string ReadPathOf(std::string_view fileName) const;
    FileSet TurnFiles() const;

    std::string directory_;
    bool sync_;
    NrbfRecords records_;
    // The queue that reads wait for; writes go through it when onFailure_ is set.
    FileWriteQueue* queue_ = &FileWriteQueue::Game();
    FileWriteQueue::FailureReport onFailure_;
};
