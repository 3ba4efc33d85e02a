/*
 * Turns a game into a replay file and the result into a line for the player. Export lets
 * CurrentGame choose the game, names and encodes it, then hands the text to the web page or writes
 * it to disk, depending on the platform. The name it returns, empty on failure, is what Outcome
 * expects.
 */
#include "screens/ReplayExport.h"

#include "board/ClsPlay.h"
#include "platform/io/Files.h"
#include "platform/time/LocalDateTime.h"
#include "state/GameState.h"
#include "state/LogMgr.h"
#include "state/SaveFiles.h"
#include "state/TextTable.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <span>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
// The page's download of a text file (web/replays.js); the file never touches the page's storage.
EM_JS(void, DownloadReplayFile, (const char* name, const char* text), {
    if (Module.zoodropReplays) {
        Module.zoodropReplays.download(UTF8ToString(name), UTF8ToString(text));
    }
});
#else
std::string ReplaysFolder(const GameState& gameState) {
    // For a data path of "X/Data" this gives "X/Replays".
    return (std::filesystem::path(gameState.G_RootPAthpersistentDataPath).parent_path() / "Replays").string();
}
#endif

} // namespace

std::optional<Replay> ReplayExport::CurrentGame(const GameState& gameState) {
    // A play screen on which no move has been made yet falls through to the stored log.
    if (ClsPlay* play = ClsPlay::instance.TryGet(); play != nullptr && !play->MoveLog.empty()) {
        return Replay::Record(play->Draws.Seed(), play->MoveLog);
    }
    const SaveFiles::Result<GameLog> log = SaveFiles::OfGame(gameState).ReadGameLog();
    if (log.outcome == SaveFiles::Outcome::Loaded && !log.value->moves.empty()) {
        return Replay::Record(log.value->seed, log.value->moves);
    }
    return std::nullopt;
}

std::string ReplayExport::FileNameFor(const std::string& stamp, double score) {
    // The floor and the integer cast keep a decimal point out of the name: stamp S with score
    // 1234.7 gives "zoodrop-S-1234.replay".
    return "zoodrop-" + stamp + "-" + std::to_string(static_cast<long long>(std::floor(score))) + ".replay";
}

std::string ReplayExport::Export(const GameState& gameState) {
    // A standard exception from choosing, encoding or writing the game ends as an empty name, so
    // callers check the name instead of catching.
    try {
        const std::optional<Replay> replay = CurrentGame(gameState);
        if (!replay) {
            LogMgr::Write("ReplayExport::Export=no game to export", true, 1);
            return {};
        }
        std::string name = FileNameFor(LocalDateTime::Format(LocalDateTime::Now(), "yyyyMMdd-HHmmss"), replay->score);
        const std::string text = Replay::Encode(*replay);
#ifdef __EMSCRIPTEN__
        DownloadReplayFile(name.c_str(), text.c_str());
#else
        Files::CreateDirectories(ReplaysFolder(gameState));
        // The span only views the bytes of text, which must therefore outlive this call.
        Files::WriteAtomically(ReplaysFolder(gameState) + "/" + name,
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
#endif
        return name;
    } catch (const std::exception& e) {
        LogMgr::Write(std::string("ReplayExport::Export=") + e.what(), true, 1);
        return {};
    }
}

std::string ReplayExport::Outcome(const GameState& gameState, const std::string& fileName) {
    const TextLanguage language = TextTable::Selected(gameState);
    if (fileName.empty()) {
        return TextTable::Get(TextId::ReplaySaveFailed, language);
    }
    return std::string(TextTable::Get(TextId::ReplaySaved, language)) + fileName;
}
