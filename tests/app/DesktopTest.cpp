// The desktop's own habits: the window's place kept between runs in a file of its own, and the
// window class that the desktop entry names.

#include "app/GameCore.h"
#include "app/WindowPlacementFile.h"
#include "platform/io/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct WindowPlacementTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("zoodrop-window-" + std::to_string(::getpid()));
    std::vector<std::string> lines;
    DebugSink sink = [this](std::string_view line) { lines.emplace_back(line); };

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }
    void Store(const std::string& text) { std::ofstream(folder / "window.json", std::ios::binary) << text; }
};

TEST_F(WindowPlacementTest, WhatIsWrittenIsReadBackAndNoFileIsNoPlacement) {
    EXPECT_EQ(WindowPlacementFile::Read(folder.string(), sink), std::nullopt);
    const SdlWindow::Placement placement{-300, 40, 619, 1101};
    WindowPlacementFile::Write(folder.string(), placement, sink);
    EXPECT_EQ(WindowPlacementFile::Read(folder.string(), sink), placement);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(fs::exists(folder / "Data")) << "beside the save folder, not in it";
}

// A damaged file, or sizes a window cannot take, leave the default place with one line.
TEST_F(WindowPlacementTest, ADamagedFileOrValuesOutOfBoundsAreNotUsed) {
    const std::string cases[] = {
        R"({"x": 10, "y": 10, "width": 600})",                     // a member missing
        R"({"x": 10, "y": 10, "width": 20, "height": 900})",       // too narrow to see
        R"({"x": 10, "y": 10, "width": 600, "height": 99999999})", // too tall
        R"({"x": 1e12, "y": 10, "width": 600, "height": 900})",    // not a whole number
        R"({"x": "left", "y": 10, "width": 600, "height": 900})",  // not a number
        R"([10, 10, 600, 900])",                                   // not an object
        R"({"x": 10, "y": 10, "wid)",                              // cut off
        std::string(5000, ' '),                                    // larger than such a file
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        lines.clear();
        Store(text);
        EXPECT_EQ(WindowPlacementFile::Read(folder.string(), sink), std::nullopt);
        EXPECT_EQ(lines.size(), 1u);
    }
}

// The desktop matches a running window to its entry by the window's class.
TEST(DesktopEntry, StartupWMClassIsTheWindowsClass) {
    std::ifstream entry(std::string(ZOODROP_TEST_SOURCE_DIR) + "/../assets/desktop/zoodrop.desktop");
    ASSERT_TRUE(entry.good());
    std::string line;
    std::string named;
    while (std::getline(entry, line)) {
        if (line.rfind("StartupWMClass=", 0) == 0) {
            named = line.substr(std::string("StartupWMClass=").size());
        }
    }
    EXPECT_EQ(named, GameCore::WindowClass);
    EXPECT_EQ(GameCore::WindowSettings({}).windowClass, GameCore::WindowClass);
}

} // namespace
