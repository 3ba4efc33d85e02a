// The file helpers: errors surface as exceptions with the OS message, and a replacement that
// fails leaves the old file and no temporary file behind.

#include "platform/io/Files.h"

#include "platform/io/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The {} is a default-constructed directory_iterator, which is the end iterator. The count covers
// files and folders directly in dir, not what lies inside those folders.
std::size_t EntriesIn(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(FilesTest, MissingFilesThrowWithTheOsMessage) {
    TempDir dir;
    const std::string missing = dir / "none.icfg";
    EXPECT_FALSE(Files::Exists(missing));
    // ThrowsMessage needs something to call, so the read is wrapped in a lambda. The message must
    // hold both the path and the system's text for the error.
    EXPECT_THAT([&] { Files::ReadAll(missing); },
                testing::ThrowsMessage<std::system_error>(
                    testing::AllOf(testing::HasSubstr(missing), testing::HasSubstr("No such file"))));
    EXPECT_THROW(Files::Length(missing), std::system_error);
    EXPECT_THROW(Files::Length(dir.path()), std::system_error); // a directory is not a file
    // Removing a file that is not there is no error, so a caller need not check first.
    EXPECT_NO_THROW(Files::Remove(missing));
}

TEST(FilesTest, WriteAtomicallyReplacesWholeFiles) {
    TempDir dir;
    const std::string path = dir / "f.icfg";
    Files::WriteAtomically(path, Bytes{1, 2, 3});
    // This content is shorter than the first, so writing over the old bytes in place would show up
    // as {9, 2, 3} with length 3.
    Files::WriteAtomically(path, Bytes{9}, false);
    EXPECT_EQ(Files::ReadAll(path), Bytes{9});
    EXPECT_EQ(Files::Length(path), 1U);
    Files::WriteAtomically(path, Bytes{});
    EXPECT_EQ(Files::Length(path), 0U);
    EXPECT_EQ(EntriesIn(dir.path()), 1U); // no temporary file left
    Files::Remove(path);
    EXPECT_FALSE(Files::Exists(path));
}

TEST(FilesTest, FailedReplacementKeepsTheOldFileAndNoTempFile) {
    TempDir dir;
    // No folder: the temporary file cannot be created.
    EXPECT_THROW(Files::WriteAtomically(dir / "no/such/dir/f.icfg", Bytes{1}), std::system_error);
    // The rename fails: a non-empty directory stands where the file should go.
    std::filesystem::create_directories(dir / "f.icfg/inside");
    EXPECT_THAT([&] { Files::WriteAtomically(dir / "f.icfg", Bytes{1}); },
                testing::ThrowsMessage<std::system_error>(testing::HasSubstr("cannot replace")));
    // The one entry is the directory f.icfg itself; a temporary file left by either failed write
    // would make it two.
    EXPECT_EQ(EntriesIn(dir.path()), 1U);
    // A hook that fails between the complete temporary file and the rename.
    const std::string path = dir / "g.icfg";
    Files::WriteAtomically(path, Bytes{7, 7});
    // The hook stays set for later writes too, so the old content {7, 7} has to be written before
    // this, and the hook cleared before the test ends.
    Files::SetBeforeRenameHookForTests([](const std::string& temp) {
        EXPECT_EQ(Files::ReadAll(temp), (Bytes{8}));
        throw std::runtime_error("power cut");
    });
    // The hook's exception reaches the caller, and the reads below show that the old bytes survive
    // it.
    EXPECT_THROW(Files::WriteAtomically(path, Bytes{8}), std::runtime_error);
    Files::SetBeforeRenameHookForTests(nullptr);
    EXPECT_EQ(Files::ReadAll(path), (Bytes{7, 7}));
    // The directory f.icfg and the file g.icfg.
    EXPECT_EQ(EntriesIn(dir.path()), 2U);
}

TEST(FilesTest, ABoundedReadRefusesAFileLargerThanItsLimit) {
    TempDir dir;
    const std::string path = dir / "big.json";
    Files::WriteAtomically(path, Bytes(40000, 7), false);
    // The limit is inclusive: 40000 bytes pass a limit of 40000 and fail one of 39999.
    EXPECT_EQ(Files::ReadAll(path, 40000).size(), 40000U);
    EXPECT_THAT([&] { Files::ReadAll(path, 39999); },
                testing::ThrowsMessage<std::length_error>(testing::HasSubstr(path)));
    // Zero is a real limit here and does not mean "no limit".
    EXPECT_THROW(Files::ReadAll(path, 0), std::length_error);
}

TEST(FilesTest, AbandonedTemporariesAreRemovedAndLiveOnesKept) {
    TempDir dir;
    const auto make = [&dir](const std::string& name) { Files::WriteAtomically(dir / name, Bytes{1}, false); };
    // A pid above the system's limit never runs; this process does.
    const std::string live = "g.icfg.tmp-" + std::to_string(::getpid()) + "-3";
    // Only the first two have the full form, ".tmp-", a pid and a number, with a pid that is not
    // running. The last two break the form: "x" is no pid, and nothing follows the final dash.
    for (const std::string& name :
         {std::string("a.icfg.tmp-99999999-0"), std::string("b.icfg.tmp-99999999-12"), live, std::string("a.icfg"),
          std::string("notes.tmp-x-1"), std::string("c.tmp-99999999-")}) {
        make(name);
    }
    EXPECT_EQ(Files::RemoveAbandonedTemporaries(dir.path()), 2U);
    EXPECT_FALSE(Files::Exists(dir / "a.icfg.tmp-99999999-0"));
    EXPECT_FALSE(Files::Exists(dir / "b.icfg.tmp-99999999-12"));
    for (const std::string& kept :
         {live, std::string("a.icfg"), std::string("notes.tmp-x-1"), std::string("c.tmp-99999999-")}) {
        EXPECT_TRUE(Files::Exists(dir / kept)) << kept;
    }
    // A folder that does not exist counts as having nothing to remove, rather than throwing.
    EXPECT_EQ(Files::RemoveAbandonedTemporaries(dir / "missing"), 0U);
}

TEST(FilesTest, AppendTextAndCreateDirectories) {
    TempDir dir;
    const std::string logDir = dir / "a/b/Data";
    Files::CreateDirectories(logDir);
    Files::CreateDirectories(logDir); // already there
    const std::string log = logDir + "/ErrorLog.log";
    // The first append creates the file, but a missing folder is an error, as the "missing/" case
    // below shows.
    Files::AppendText(log, "one\n");
    Files::AppendText(log, "two\n");
    const Bytes bytes = Files::ReadAll(log);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one\ntwo\n");
    EXPECT_THROW(Files::AppendText(dir / "missing/ErrorLog.log", "x"), std::system_error);
    EXPECT_THROW(Files::CreateDirectories(log + "/sub"), std::system_error); // a file is in the way
}

} // namespace
