/*
 * Reads, writes and deletes the game's save files, turning every read problem into an outcome
 * instead of an exception. A read first flushes pending queued work for that path, then loads,
 * decodes and, on failure, tries to keep a copy of the refused file. A write encodes on the
 * calling thread, then either hands the bytes to the queue, when a failure report is set, or
 * flushes older queued work and writes at once. The three files of a turn may also sit in a
 * committed turn folder, so their reads ask FileSet for the path, and their writes and removals
 * settle that folder first.
 */
#include "state/SaveFiles.h"

#include "platform/io/Files.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/NrbfError.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

// Membership here decides whether a file goes through the turn folder. WriteTurn lists the same
// three files by hand, so the two lists must change together.
constexpr std::array<std::string_view, 3> TurnFileNames = {SaveFiles::BoardImageFile, SaveFiles::GamePlayCurrFile,
                                                           SaveFiles::UndoCountFile};

bool InTurn(std::string_view fileName) {
    return std::find(TurnFileNames.begin(), TurnFileNames.end(), fileName) != TurnFileNames.end();
}

// Drops the first character of the name constant, which FileSet members do without. An empty name
// would make substr throw std::out_of_range.
std::string PlainName(std::string_view fileName) { return std::string(fileName.substr(1)); }

} // namespace

SaveFiles SaveFiles::OfGame(const GameState& game) { return SaveFiles(game.G_RootPAthpersistentDataPath); }

SaveFiles::SaveFiles(std::string dataDirectory, bool sync, std::string libraryName)
    : directory_(std::move(dataDirectory)), sync_(sync), records_(std::move(libraryName)) {}

// Returns a changed copy and leaves this object writing directly. A non-empty onFailure is what
// switches writes to the queue; with an empty one they still run on the caller's thread.
SaveFiles SaveFiles::Queued(FileWriteQueue& queue, FileWriteQueue::FailureReport onFailure) const {
    SaveFiles queued = *this;
    queued.queue_ = &queue;
    queued.onFailure_ = std::move(onFailure);
    return queued;
}

SaveFiles SaveFiles::LoggedAs(std::string_view logPrefix) const {
    // One routine, one line: a second file of the same call that fails too adds none. The
    // reports run on the frame loop only.
    auto logged = std::make_shared<bool>(false);
    // The flag is shared, so every copy of this report sees the same one. It is not reset, so an
    // object kept for several routines logs only the first failure of them all.
    return Queued(FileWriteQueue::Game(), [prefix = std::string(logPrefix), logged](const std::string& message) {
        if (!std::exchange(*logged, true)) {
            LogMgr::Write(prefix + message, true, 1);
        }
    });
}

// The flush runs even on an object that was not made by Queued, so queue_ must be set in both
// cases. It also stands outside the try block, so an exception from it would reach the caller.
template <class T, class Decode> SaveFiles::Result<T> SaveFiles::Read(std::string_view fileName, Decode decode) const {
    const std::string plainPath = PathOf(fileName);
    queue_->FlushFile(plainPath);
    // Starts as the plain path so that the handler below has a usable path even if ReadPathOf
    // throws.
    std::string path = plainPath;
    try {
        path = ReadPathOf(fileName);
        if (!Files::ExistsOrThrow(path)) {
            return {Outcome::Missing, std::nullopt, {}};
        }
        // A bounded read: throws for a folder, a pipe or a device (a pipe would block the read
        // for good), and stops as soon as the file turns out larger than MaxFileBytes.
        std::vector<std::uint8_t> bytes;
        try {
            bytes = Files::ReadAll(path, static_cast<std::size_t>(MaxFileBytes));
        } catch (const std::length_error&) {
            throw NrbfError("file is larger than a save file can be (" + std::to_string(MaxFileBytes) + " bytes)");
        }
        if (bytes.empty()) {
            return {Outcome::Empty, std::nullopt, {}};
        }
        return {Outcome::Loaded, decode(bytes), {}};
    } catch (const std::exception& e) {
        // Reached by I/O errors as well as by refused contents. The copy is taken from the path
        // actually read but named after the plain one.
        return {Outcome::Failed, std::nullopt, e.what() + KeepRefusedCopy(path, plainPath)};
    }
}

std::string SaveFiles::KeepRefusedCopy(const std::string& path, const std::string& plainPath) const {
    // Beside the file's own name, also for a file read from a committed turn folder, which the
    // next write removes.
    const std::string copy = plainPath + std::string(RefusedSuffix);
    try {
        std::error_code error;
        // symlink_status does not follow links, so a link is reported as a link and fails the
        // regular-file test.
        const auto status = std::filesystem::symlink_status(path, error);
        if (error || !std::filesystem::is_regular_file(status) || std::filesystem::file_size(path) == 0) {
            return {}; // nothing to mend: a folder, a pipe, a link, an empty or vanished file
        }
        if (std::filesystem::file_size(path) > MaxRefusedCopyBytes) {
            return "; no copy kept: the file is too large to be a save file";
        }
        // Copied beside the copy and renamed over it, so that a kill leaves a whole copy.
        const std::string partial = copy + ".partial";
        // Overwriting is allowed because an interrupted earlier run may have left a partial file
        // behind.
        std::filesystem::copy_file(path, partial, std::filesystem::copy_options::overwrite_existing);
        Files::RenameDurably(partial, copy, sync_);
        return "; kept as " + copy;
    } catch (const std::exception& e) {
        // Failing to keep a copy only adds to the message, so Read still returns its Failed
        // outcome with the first error in front.
        return std::string("; no copy kept: ") + e.what();
    }
}

std::string SaveFiles::ReadPathOf(std::string_view fileName) const {
    return InTurn(fileName) ? TurnFiles().PathToRead(PlainName(fileName)) : PathOf(fileName);
}

FileSet SaveFiles::TurnFiles() const { return FileSet(directory_, std::string(TurnSetName)); }

void SaveFiles::Write(std::string_view fileName, std::vector<std::uint8_t> bytes) const {
    const std::string path = PathOf(fileName);
    if (!InTurn(fileName)) {
        // With a report set, failures of the write go to onFailure_; without one they are thrown
        // to the caller.
        if (onFailure_) {
            queue_->Replace(path, std::move(bytes), sync_, onFailure_);
            return;
        }
        // A queued older write of the file must not land after this one.
        queue_->FlushFile(path);
        Files::WriteAtomically(path, bytes, sync_);
        return;
    }
    // A committed turn holds newer files than those in place: it lands first, not after.
    auto work = [turn = TurnFiles(), path, bytes = std::move(bytes), sync = sync_] {
        // The job captures copies of all it needs and not this object, so it can run after a
        // temporary SaveFiles is gone.
        turn.Settle(sync);
        Files::WriteAtomically(path, bytes, sync);
    };
    if (onFailure_) {
        queue_->Run({path}, std::move(work), onFailure_);
        return;
    }
    queue_->FlushFile(path);
    work();
}

void SaveFiles::Remove(std::string_view fileName) const {
    const std::string path = PathOf(fileName);
    auto work = [turn = TurnFiles(), path, settle = InTurn(fileName), sync = sync_] {
        if (settle) {
            // Without this a committed turn could later put the removed file back in place.
            turn.Settle(sync);
        }
        Files::Remove(path);
    };
    if (onFailure_) {
        queue_->Run({path}, std::move(work), onFailure_);
        return;
    }
    queue_->FlushFile(path);
    work();
}

// All three records are encoded before any file is touched, so a value that cannot be encoded
// throws to the caller and leaves the stored turn as it was.
void SaveFiles::WriteTurn(const BoardImage& board, const GamePlayInfoS& record, std::int32_t undoCount) const {
    std::vector<FileSet::Member> members{{PlainName(BoardImageFile), records_.EncodeBoard(board)},
                                         {PlainName(GamePlayCurrFile), records_.EncodeGamePlayInfo(record)},
                                         {PlainName(UndoCountFile), NrbfRecords::EncodeUndoCount(undoCount)}};
    std::vector<std::string> paths{PathOf(BoardImageFile), PathOf(GamePlayCurrFile), PathOf(UndoCountFile)};
    auto work = [turn = TurnFiles(), members = std::move(members), sync = sync_] { turn.Replace(members, sync); };
    if (onFailure_) {
        // One job carries all three paths, since readers flush by single path and must find this
        // job under whichever they ask for.
        queue_->Run(std::move(paths), std::move(work), onFailure_);
        return;
    }
    for (const std::string& path : paths) {
        queue_->FlushFile(path);
    }
    work();
}

// Runs on the calling thread even for a queued object, after flushing queued work for each turn
// file, and throws on failure.
void SaveFiles::SettleTurn() const {
    for (const std::string_view name : TurnFileNames) {
        queue_->FlushFile(PathOf(name));
    }
    TurnFiles().Settle(sync_);
}

// The file name alone picks the decoder. The total and current play records share one shape, so
// decoding would not notice those two files being swapped.
SaveFiles::Result<PlaySettingStru> SaveFiles::ReadPlaySetting() const {
    return Read<PlaySettingStru>(PlaySettingFile, NrbfRecords::DecodePlaySetting);
}
SaveFiles::Result<SoundSettingStru> SaveFiles::ReadSoundSetting() const {
    return Read<SoundSettingStru>(SoundSettingFile, NrbfRecords::DecodeSoundSetting);
}
SaveFiles::Result<GamePlayInfoS> SaveFiles::ReadGamePlayTotal() const {
    return Read<GamePlayInfoS>(GamePlayTotalFile, NrbfRecords::DecodeGamePlayInfo);
}
SaveFiles::Result<std::vector<GameRankInfo>> SaveFiles::ReadRank() const {
    return Read<std::vector<GameRankInfo>>(RankFile, NrbfRecords::DecodeRanking);
}
SaveFiles::Result<std::vector<ADInfoStru>> SaveFiles::ReadADInfo() const {
    return Read<std::vector<ADInfoStru>>(ADInfoFile, NrbfRecords::DecodeTimers);
}
SaveFiles::Result<SaveFiles::BoardImage> SaveFiles::ReadBoardImage() const {
    return Read<BoardImage>(BoardImageFile, NrbfRecords::DecodeBoard);
}
SaveFiles::Result<GamePlayInfoS> SaveFiles::ReadGamePlayCurr() const {
    return Read<GamePlayInfoS>(GamePlayCurrFile, NrbfRecords::DecodeGamePlayInfo);
}
SaveFiles::Result<std::int32_t> SaveFiles::ReadUndoCount() const {
    return Read<std::int32_t>(UndoCountFile, NrbfRecords::DecodeUndoCount);
}
SaveFiles::Result<GameLog> SaveFiles::ReadGameLog() const {
    // The log is decoded as text and not as an NRBF stream, but shares the size limit, the
    // outcomes and the refused copy. An empty file gives Empty without reaching the decoder.
    return Read<GameLog>(GameLogFile, [](const std::vector<std::uint8_t>& bytes) {
        return GameLog::Decode(std::string(bytes.begin(), bytes.end()));
    });
}

// As in the other writers, encoding comes first, so its exceptions go to the caller even when the
// write itself is queued.
void SaveFiles::WritePlaySetting(const PlaySettingStru& value) const {
    Write(PlaySettingFile, records_.EncodePlaySetting(value));
}
void SaveFiles::WriteSoundSetting(const SoundSettingStru& value) const {
    Write(SoundSettingFile, records_.EncodeSoundSetting(value));
}
void SaveFiles::WriteGamePlayTotal(const GamePlayInfoS& value) const {
    Write(GamePlayTotalFile, records_.EncodeGamePlayInfo(value));
}
void SaveFiles::WriteRank(const std::vector<GameRankInfo>& rows) const {
    Write(RankFile, records_.EncodeRanking(rows));
}
void SaveFiles::WriteADInfo(const std::vector<ADInfoStru>& rows) const {
    Write(ADInfoFile, records_.EncodeTimers(rows));
}
// Replaces one turn file in place; WriteTurn is the call for storing all three together.
void SaveFiles::WriteBoardImage(const BoardImage& board) const { Write(BoardImageFile, records_.EncodeBoard(board)); }
void SaveFiles::WriteGamePlayCurr(const GamePlayInfoS& value) const {
    Write(GamePlayCurrFile, records_.EncodeGamePlayInfo(value));
}
void SaveFiles::WriteUndoCount(std::int32_t value) const { Write(UndoCountFile, NrbfRecords::EncodeUndoCount(value)); }

void SaveFiles::WriteGameLog(const GameLog& log) const {
    const std::string text = GameLog::Encode(log);
    Write(GameLogFile, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Two separate removals, so without a queue a failure of the first leaves the second undone. The
// undo count file is not removed.
void SaveFiles::DeleteGamePlayInfo() const {
    Remove(BoardImageFile);
    Remove(GamePlayCurrFile);
}
