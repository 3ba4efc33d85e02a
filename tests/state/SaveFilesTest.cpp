// The eight files: names, outcomes the callers' fallbacks depend on, deletion, and that a failed
// or interrupted save leaves the previous file readable.

#include "state/SaveFiles.h"

#include "platform/io/FileSizeSignal.h"
#include "platform/io/Files.h"
#include "platform/io/TempDir.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/LogMgr.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <system_error>

namespace {

using Outcome = SaveFiles::Outcome;
using Bytes = std::vector<std::uint8_t>;

// One result shape for eight files whose values have different types. The comparison with the
// written value is made inside the read closure, where the type is still known, so only its
// verdict has to leave it.
struct ReadBack {
    Outcome outcome;
    bool sameValue;
    std::string message;
};

// The name appears twice on purpose: fileName is the constant the code uses, expectedName its
// literal spelling. Changing a constant would orphan the files players already have, and the
// literal makes that fail here.
struct FileCase {
    const char* what;
    std::string_view fileName;
    const char* expectedName;
    std::function<void(const SaveFiles&)> write;
    std::function<ReadBack(const SaveFiles&)> read;
};

// Turns one writer and reader pair into closures without the value's type. Both capture the value
// by copy, so the cases stay usable after the locals of EightFiles are gone. T needs an
// operator==.
template <class T, class Reader, class Writer>
FileCase Case(const char* what, std::string_view name, const char* expected, T value, Reader read, Writer write) {
    return {what, name, expected, [=](const SaveFiles& f) { (f.*write)(value); },
            [=](const SaveFiles& f) {
                // The value is tested for presence before it is dereferenced, so a read that
                // yields no value gives sameValue false.
                const auto r = (f.*read)();
                return ReadBack{r.outcome, r.value && *r.value == value, r.message};
            }};
}

// The totals and the game record hold the same type and even the same value here; only the file
// name and the member functions tell the two cases apart.
std::vector<FileCase> EightFiles() {
    // Only the first of the five rows gets a date, so a row with one and rows without one pass
    // through the same file.
    std::vector<ADInfoStru> timers(5, {0, 900, 12.5F, std::nullopt});
    timers[0].SDate = "2025-01-01 00:00:00";
    SaveFiles::BoardImage board(35);
    board[0] = ClsPlayModel::BeadCellData(0, 4, 3, 0, 0, 10, 20, 30, ClsPlayModel::CellState::ACT);
    const GamePlayInfoS game{512, 7, 5, 2, 3, 4, 4, 3, 4, std::vector<double>(23, 1.0)};
    const std::vector<GameRankInfo> threeRows = {{5, 900, 6, true, {638'712'864'000'000'000, DateTimeKind::Local}},
                                                 {4, 800, 5, false, {}},
                                                 {1, 10, 1, false, {}}};
    // Each expected name starts with a slash because the test appends it directly to the folder's
    // path.
    return {
        Case("play settings", SaveFiles::PlaySettingFile, "/LcP5GkPse7db8mSgKct7h.icfg",
             PlaySettingStru{.FirstGame = false, .LangSelect = 1, .JoyPos = 1}, &SaveFiles::ReadPlaySetting,
             &SaveFiles::WritePlaySetting),
        Case("sound settings", SaveFiles::SoundSettingFile, "/Szb5oJKuDwne8dSXkwe2t.icfg",
             SoundSettingStru{true, false, 80, 60, 2}, &SaveFiles::ReadSoundSetting, &SaveFiles::WriteSoundSetting),
        Case("totals", SaveFiles::GamePlayTotalFile, "/Iop4RswS7XcBzq8Bmkd9Mgf.icfg", game,
             &SaveFiles::ReadGamePlayTotal, &SaveFiles::WriteGamePlayTotal),
        Case("ranking of 3 rows", SaveFiles::RankFile, "/RgSz5lPeRhu8Lkv3ouNx5S.icfg", threeRows, &SaveFiles::ReadRank,
             &SaveFiles::WriteRank),
        Case("timers", SaveFiles::ADInfoFile, "/ApRwi6MdsqT9xZj2OpeAs.icfg", timers, &SaveFiles::ReadADInfo,
             &SaveFiles::WriteADInfo),
        Case("board image", SaveFiles::BoardImageFile, "/Ger4BuGh6moWX8bRwcqlzwP.icfg", board,
             &SaveFiles::ReadBoardImage, &SaveFiles::WriteBoardImage),
        Case("game record", SaveFiles::GamePlayCurrFile, "/PcF9dfrWsE3zOPdvT7UixNI.icfg", game,
             &SaveFiles::ReadGamePlayCurr, &SaveFiles::WriteGamePlayCurr),
        Case("undo count", SaveFiles::UndoCountFile, "/Uxz4NfrWdE3zOPdok8UixNI.icfg", std::int32_t{7},
             &SaveFiles::ReadUndoCount, &SaveFiles::WriteUndoCount),
    };
}

// The four states are produced one after another at the same path, so the order matters: Missing
// can only be seen before the first write. All cases share one folder, which also shows that no
// earlier case creates a later case's file.
TEST(SaveFilesTest, EachFileReportsMissingLoadedEmptyAndFailed) {
    TempDir dir;
    const SaveFiles files(dir.path(), false);
    for (const auto& c : EightFiles()) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.path() + c.expectedName;
        EXPECT_EQ(files.PathOf(c.fileName), path);
        EXPECT_EQ(c.read(files).outcome, Outcome::Missing);

        c.write(files);
        ASSERT_TRUE(Files::Exists(path));
        const ReadBack loaded = c.read(files);
        EXPECT_EQ(loaded.outcome, Outcome::Loaded);
        EXPECT_TRUE(loaded.sameValue);

        // Half of a sound file is a stream that begins correctly and breaks off: 54 bytes become
        // 27, and an odd length is rounded down. It must be Failed, with a message, and not Loaded
        // with part of the value.
        const Bytes good = Files::ReadAll(path);
        Files::WriteAtomically(path, Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), false);
        const ReadBack half = c.read(files);
        EXPECT_EQ(half.outcome, Outcome::Failed);
        EXPECT_FALSE(half.message.empty());

        // Zero bytes are an outcome of their own, without a message, so a caller can tell a file
        // that holds nothing from a damaged one.
        Files::WriteAtomically(path, Bytes{}, false);
        const ReadBack empty = c.read(files);
        EXPECT_EQ(empty.outcome, Outcome::Empty);
        EXPECT_TRUE(empty.message.empty());
    }
}

// A refused file with content is copied to "<name>.refused" before anything can replace it, and
// the message names the copy; each refusal keeps the newest refused content. Nothing is copied
// for what holds nothing to mend.
TEST(SaveFilesTest, ARefusedFileIsKeptAsItsRefusedCopy) {
    TempDir dir;
    const SaveFiles files(dir.path(), false);
    const std::string path = files.PathOf(SaveFiles::GamePlayTotalFile);
    const std::string copy = path + ".refused";
    // A well-formed stream of the wrong class, put where the totals belong. It decodes far enough
    // for the message to name the class that was found.
    const Bytes sound = NrbfRecords().EncodeSoundSetting({});
    Files::WriteAtomically(path, sound, false);
    const auto refused = files.ReadGamePlayTotal();
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_NE(refused.message.find("found ClsData+SoundSettingStru; kept as " + copy), std::string::npos)
        << refused.message;
    EXPECT_EQ(Files::ReadAll(copy), sound);

    files.WriteGamePlayTotal({}); // the next save replaces the file, not its copy
    EXPECT_EQ(files.ReadGamePlayTotal().outcome, Outcome::Loaded);
    EXPECT_EQ(Files::ReadAll(copy), sound);

    // The first 20 bytes differ from the content refused before, so finding them in the copy
    // proves that the second refusal replaced the first copy.
    const Bytes cut(sound.begin(), sound.begin() + 20);
    Files::WriteAtomically(path, cut, false);
    EXPECT_EQ(files.ReadGamePlayTotal().outcome, Outcome::Failed);
    EXPECT_EQ(Files::ReadAll(copy), cut) << "the newest refused content";

    // Three things with no content worth keeping: an empty file, a folder, and a link to a device
    // that never reaches its end, where copying until the end would never finish.
    for (const auto& make : std::initializer_list<std::function<void(const std::string&)>>{
             [](const std::string& p) { Files::WriteAtomically(p, Bytes{}, false); },
             [](const std::string& p) { std::filesystem::create_directories(p); },
             [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }}) {
        const std::string rank = files.PathOf(SaveFiles::RankFile);
        // Clears what the previous pass left, since the next shape needs the name free. For a
        // link, remove_all deletes the link itself and not its target; on the first pass there is
        // nothing to remove, which is no error.
        std::filesystem::remove_all(rank);
        make(rank);
        const auto r = files.ReadRank();
        EXPECT_EQ(r.message.find("kept as"), std::string::npos) << r.message;
        EXPECT_FALSE(Files::Exists(rank + ".refused"));
    }
}

TEST(SaveFilesTest, SettingsFileHoldingSoundSettingsFails) {
    TempDir dir;
    const SaveFiles files(dir.path(), false);
    // The bytes are a valid stream, so the parser has no reason to stop; the refusal has to come
    // from comparing the class name with the expected one.
    Files::WriteAtomically(files.PathOf(SaveFiles::PlaySettingFile), NrbfRecords().EncodeSoundSetting({}), false);
    const auto r = files.ReadPlaySetting();
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_NE(r.message.find("expected ClsData+PlaySettingStru, found ClsData+SoundSettingStru"), std::string::npos)
        << r.message;
}

TEST(SaveFilesTest, UnreadableFileFailsWithTheOsMessage) {
    TempDir dir;
    const SaveFiles files(dir.path(), false);
    // The name exists, so Missing would be wrong. A folder also fails to read as a file for every
    // user, while a file with its permissions removed would still open for root.
    std::filesystem::create_directories(files.PathOf(SaveFiles::RankFile)); // a folder of that name
    const auto r = files.ReadRank();
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_FALSE(r.message.empty());
}

// Only a regular file of a save file's size is read: a pipe would block the start-up for good,
// and a huge file would be parsed into memory in proportion to its size.
TEST(SaveFilesTest, NoRegularFileOrAnOversizedOneFailsUnread) {
    TempDir dir;
    const SaveFiles files(dir.path(), false);
    const std::string pipe = files.PathOf(SaveFiles::PlaySettingFile);
    // Nothing ever opens the writing end, so a reader that did a plain blocking open would hang
    // the test here instead of failing an expectation.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto fromPipe = files.ReadPlaySetting();
    EXPECT_EQ(fromPipe.outcome, Outcome::Failed);
    EXPECT_NE(fromPipe.message.find("not a regular file"), std::string::npos) << fromPipe.message;

    // A valid ranking stream whose library name makes it one byte too large.
    const std::size_t nameLength = SaveFiles::MaxFileBytes - NrbfRecords("").EncodeRanking({}).size() - 2 + 1;
    // With B bytes for the stream with an empty name, the new size is B + nameLength + 2, which is
    // MaxFileBytes + 1. The 2 is the growth of the string's length prefix, from one byte for an
    // empty name to three for a long one.
    const Bytes big = NrbfRecords(std::string(nameLength, 'L')).EncodeRanking({});
    // Guards the arithmetic: if the encoding's overhead changed, the test would stop here and not
    // quietly check some other size.
    ASSERT_EQ(big.size(), SaveFiles::MaxFileBytes + 1);
    Files::WriteAtomically(files.PathOf(SaveFiles::RankFile), big, false);
    const auto oversized = files.ReadRank();
    EXPECT_EQ(oversized.outcome, Outcome::Failed);
    EXPECT_NE(oversized.message.find("larger than a save file can be"), std::string::npos) << oversized.message;

    // The limit is inclusive. Together with the case above, this pins the boundary to a single
    // byte.
    const Bytes fits = NrbfRecords(std::string(nameLength - 1, 'L')).EncodeRanking({});
    ASSERT_EQ(fits.size(), SaveFiles::MaxFileBytes); // one byte less still loads
    Files::WriteAtomically(files.PathOf(SaveFiles::RankFile), fits, false);
    EXPECT_EQ(files.ReadRank().outcome, Outcome::Loaded);
}

// The cap holds whatever size the file claims: a /proc file claims 0 bytes and holds megabytes.
// A read that trusted the claimed size would take it whole and fail only in the parser.
TEST(SaveFilesTest, AFileLargerThanItClaimsIsCutAtTheCap) {
    const std::string proc = "/proc/kallsyms";
    // The checks run from left to right, so the length is asked only of a file that exists. The
    // last one reads the content, because a system may restrict the file and leave it too short to
    // reach the cap.
    if (!Files::Exists(proc) || Files::Length(proc) != 0 || Files::ReadAll(proc).size() <= SaveFiles::MaxFileBytes) {
        GTEST_SKIP() << proc << " is not a large file that claims 0 bytes here";
    }
    TempDir dir;
    const SaveFiles files(dir.path(), false);
    // The link leads to a regular file that claims 0 bytes, so neither the check of the file type
    // nor one of the claimed size can refuse it. Only counting the bytes during the read can.
    ASSERT_EQ(::symlink(proc.c_str(), files.PathOf(SaveFiles::RankFile).c_str()), 0);
    const auto r = files.ReadRank();
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_NE(r.message.find("larger than a save file can be"), std::string::npos) << r.message;
}

TEST(SaveFilesTest, DeletingAStoredGameKeepsTheUndoCount) {
    TempDir dir;
    const SaveFiles files(dir.path(), false);
    files.WriteBoardImage(SaveFiles::BoardImage(35));
    files.WriteGamePlayCurr({});
    files.WriteUndoCount(3);
    // Removes the board image and the game record only. The undo count must still read as 3
    // afterwards, so this is not a way to clear all three files of a turn.
    files.DeleteGamePlayInfo();
    EXPECT_EQ(files.ReadBoardImage().outcome, Outcome::Missing);
    EXPECT_EQ(files.ReadGamePlayCurr().outcome, Outcome::Missing);
    EXPECT_EQ(files.ReadUndoCount().value, 3);
    EXPECT_NO_THROW(files.DeleteGamePlayInfo()); // nothing left to delete
}

TEST(SaveFilesTest, GameFilesLiveInTheGamesDataDirectory) {
    GameState gameState;
    TempDir dir;
    // The folder has to be set before OfGame is asked for the files, as it decides where they are
    // written.
    ClsGameCom::UseDataFolder(gameState, dir.path());
    SaveFiles::OfGame(gameState).WriteUndoCount(4);
    LogMgr::Reset();
    // A second, independent SaveFiles reads the folder, so the test shows where the bytes went and
    // not just that one object agrees with itself.
    EXPECT_EQ(SaveFiles(dir.path()).ReadUndoCount().value, 4);
}

TEST(SaveFilesTest, FailedWriteThrowsAndKeepsTheOldFile) {
    TempDir dir;
    // The save does not create its folder; a folder that is not there is reported by the
    // exception.
    EXPECT_THROW(SaveFiles(dir / "missing").WriteUndoCount(1), std::system_error);

    const SaveFiles files(dir.path());
    files.WriteUndoCount(5);
    // The hook runs after the new content is prepared and before it takes the old file's name, so
    // throwing here stands for a disk that fills up during the save.
    Files::SetBeforeRenameHookForTests(
        [](const std::string&) { throw std::system_error(ENOSPC, std::generic_category(), "write"); });
    EXPECT_THROW(files.WriteUndoCount(6), std::system_error);
    // The hook stays set across calls and would make later saves fail too. The check above is an
    // EXPECT and not an ASSERT, so this reset is reached even when it fails.
    Files::SetBeforeRenameHookForTests(nullptr);
    EXPECT_EQ(files.ReadUndoCount().value, 5);
}

// A process killed after writing the temporary file and before the rename: the old ranking stays.
TEST(SaveFilesTest, CrashDuringSaveLeavesTheOldFileIntact) {
    TempDir dir;
    const SaveFiles files(dir.path());
    const std::vector<GameRankInfo> old(10, {1, 100, 2, false, {}});
    files.WriteRank(old);

    // The child gets its own copy of the memory, so the hook it sets does not reach the parent and
    // needs no reset. The folder on disk is shared, which is what lets the parent see the result.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught and no destructor runs, so nothing can tidy up after the
        // temporary file.
        Files::SetBeforeRenameHookForTests([](const std::string&) { ::kill(::getpid(), SIGKILL); });
        files.WriteRank(std::vector<GameRankInfo>(10, {9, 999, 9, true, {}}));
        ::_exit(0); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Without this check, a child that ended in some other way could leave the old ranking in
    // place and the test would pass without an interrupted save.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    const auto r = files.ReadRank();
    EXPECT_EQ(r.outcome, Outcome::Loaded);
    EXPECT_EQ(r.value, old);
    files.WriteRank({}); // the stray temporary file does not hinder the next save
    EXPECT_EQ(files.ReadRank().value, std::vector<GameRankInfo>{});
}

// A save path that cannot be looked up is a failed read with its message, not a missing file.
TEST(SaveFilesTest, ASymlinkLoopIsAFailedReadNotAMissingFile) {
    TempDir dir;
    const SaveFiles files(dir.path());
    const std::string path = files.PathOf(SaveFiles::RankFile);
    // A link that points to itself: resolving it fails with ELOOP, which is different from the
    // answer for a name that does not exist.
    ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0);
    const auto r = files.ReadRank();
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_NE(r.message.find("cannot look up"), std::string::npos) << r.message;
    EXPECT_EQ(files.ReadUndoCount().outcome, Outcome::Missing) << "a file that is not there is still missing";
}

// Under a file-size limit (ulimit -f) a save past the limit raises SIGXFSZ, which ends the
// process unless it is ignored; ignored, the save fails with EFBIG and the old file stays.
TEST(SaveFilesTest, ASavePastTheFileSizeLimitFailsInsteadOfEndingTheProcess) {
    // The first pass shows that the signal really ends the process, the second that ignoring it
    // turns the same save into an error. Without the first, the second would prove little.
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored);
        TempDir dir;
        const SaveFiles files(dir.path(), false);
        files.WriteUndoCount(3); // 54 bytes
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports through its exit code: 0 for EFBIG, 10 when the signal could not be
        // ignored, 11 when the limit could not be set, 12 for another error, 13 when the save
        // succeeded. Both the signal setting and the limit stay in the child.
        if (child == 0) {
            if (ignored && !FileSizeSignal::Ignore()) {
                ::_exit(10);
            }
            // 100 bytes lies between the 54 of the undo count and the size of the ranking, so only
            // the ranking crosses it.
            const rlimit limit{100, 100};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(11);
            }
            try {
                files.WriteRank(std::vector<GameRankInfo>(10)); // well over 100 bytes
            } catch (const std::system_error& e) {
                ::_exit(e.code().value() == EFBIG ? 0 : 12);
            }
            ::_exit(13);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (ignored) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the write failed with EFBIG";
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        }
        // Checked after both passes: whether the process died or caught the error, the earlier
        // file is unchanged and the ranking's own name was never taken.
        EXPECT_EQ(files.ReadUndoCount().value, 3);
        EXPECT_EQ(files.ReadRank().outcome, Outcome::Missing) << "no partial file is left";
    }
}

} // namespace
