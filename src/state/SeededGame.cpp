#include "state/SeededGame.h"

#include "state/GameState.h"
#include "state/LogMgr.h"

#include <filesystem>
#include <system_error>
#include <utility>

std::string SeededGame::ScratchFolderOf(const std::string& dataFolder) {
    return (std::filesystem::path(dataFolder).parent_path() / "SeededGame").string();
}

void SeededGame::Begin(const GameState& state, Game game) {
    current_ = std::move(game);
    if (state.G_RootPAthpersistentDataPath.empty()) {
        return; // no data folder yet: nothing to hold apart (GameFolder keeps the empty path)
    }
    const std::string scratch = ScratchFolderOf(state.G_RootPAthpersistentDataPath);
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
    std::filesystem::create_directories(scratch, error);
    if (error) {
        // The writes then fail and are logged one by one; the player's files stay untouched.
        LogMgr::Write("SeededGame::Begin=" + error.message(), true, 1);
    }
}

void SeededGame::End() { current_.reset(); }
