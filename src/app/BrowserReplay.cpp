// The page's replay picker (web/replays.js) hands a replay file's text to zoodrop_open_replay:
// the play screen plays it back (storing nothing), or the answer says why it cannot, in the
// game's language (empty: it plays).

#include "app/GameScenes.h"
#include "app/PageCalls.h"
#include "platform/engine/Engine.h"
#include "screens/ReplayPlayback.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/TextTable.h"

#include <emscripten.h>

#include <exception>
#include <optional>
#include <string>

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zoodrop_open_replay(const char* text) {
    static std::string answer;
    answer.clear();
    GameState* game = PageCalls::Game();
    if (game == nullptr) { // the game is not running (yet or any more): nothing can play it
        answer = TextTable::Get(TextId::ReplayUnreadable, TextLanguage::English);
        return answer.c_str();
    }
    try {
        if (const std::optional<TextId> refusal = ReplayPlayback::Load(*game, text)) {
            answer = TextTable::Get(*refusal, *game);
        } else {
            Engine::Current().LoadScene(GameScenes::Play);
        }
    } catch (const std::exception& e) {
        LogMgr::Write(std::string("BrowserReplay::Open=") + e.what(), true, 1);
        answer = TextTable::Get(TextId::ReplayUnreadable, *game);
    }
    return answer.c_str();
}

} // extern "C"
