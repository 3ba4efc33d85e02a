// The page's import of a saved game (web/app.js) asks the game before it replaces anything: the
// page writes the imported files into a folder of their own and calls zoodrop_check_saves on it,
// which reads each with the game's readers and answers what to tell the player (empty: all
// sound), in the game's language; zoodrop_page_korean tells the page that language for its own
// texts. Each refused file is logged in one line.

#include "app/PageCalls.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/SaveFolderCheck.h"

#include <emscripten.h>

#include <exception>
#include <string>

namespace {
// The game's language; English while no game is connected.
bool Korean() {
    const GameState* game = PageCalls::Game();
    return game != nullptr && game->PlaySetting.LangSelect == 1;
}
} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int zoodrop_page_korean() { return Korean() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char* zoodrop_check_saves(const char* folder) {
    static std::string answer;
    try {
        const auto problems = SaveFolderCheck::Check(folder);
        for (const auto& problem : problems) {
            LogMgr::Write("BrowserImport::CheckSaves=" + problem.fileName + ": " + problem.message, true, 1);
        }
        answer = problems.empty() ? std::string() : SaveFolderCheck::Describe(problems, Korean());
    } catch (const std::exception& e) {
        LogMgr::Write(std::string("BrowserImport::CheckSaves=") + e.what(), true, 1);
        answer = SaveFolderCheck::Describe({{"", e.what()}}, Korean());
    }
    return answer.c_str();
}

} // extern "C"
