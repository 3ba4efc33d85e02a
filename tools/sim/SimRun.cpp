#include "SimRun.h"

#include "SimItems.h"
#include "SimJson.h"
#include "board/BaseCell.h"
#include "board/BoardCheck.h"
#include "platform/engine/Random.h"
#include "platform/io/Files.h"
#include "screens/ClsPlayMenu.h"
#include "state/ClsGameCom.h"
#include "state/SaveFiles.h"
#include "state/StoredRecordBounds.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <numeric>
#include <ostream>
#include <stdexcept>

namespace {

using Json = SimRun::Json;
using CellState = ClsPlay::CellState;

std::vector<std::int32_t> ColumnsWithRoom(ClsPlay& play) {
    std::vector<std::int32_t> columns;
    for (std::int32_t c = 0; c < play.Basecols; ++c) {
        if (play.FindEmptyBaseCellCol(c)) {
            columns.push_back(c);
        }
    }
    return columns;
}

std::int32_t LandingRow(const ClsPlay& play, std::int32_t col) {
    for (std::int32_t r = 0; r < play.Baserows; ++r) {
        if (play.PositionAt(col, r).BaseCellstate_ == CellState::EMPTY) {
            return r;
        }
    }
    return play.Baserows;
}

bool HoldsLevel(const ClsPlay& play, std::int32_t col, std::int32_t row, std::int32_t level) {
    if (col < 0 || col >= play.Basecols || row < 0 || row >= play.Baserows) {
        return false;
    }
    const BaseCell& position = play.PositionAt(col, row);
    return position.BaseCellAidx_ >= 0 && position.BaseCellvalue_ == level;
}

// The column where the next animal lands beside the most equal animals; then the lowest
// landing, then the leftmost column.
std::int32_t GreedyColumn(ClsPlay& play, const std::vector<std::int32_t>& columns) {
    const std::int32_t level = ClsData::GamePlayCurr.NextValue1_;
    std::int32_t best = columns.front();
    int bestEqual = -1;
    std::int32_t bestRow = play.Baserows + 1;
    for (std::int32_t c : columns) {
        const std::int32_t r = LandingRow(play, c);
        const int equal = int(HoldsLevel(play, c, r - 1, level)) + int(HoldsLevel(play, c - 1, r, level)) +
                          int(HoldsLevel(play, c + 1, r, level));
        if (equal > bestEqual || (equal == bestEqual && r < bestRow)) {
            best = c;
            bestEqual = equal;
            bestRow = r;
        }
    }
    return best;
}

struct GameResult {
    double score = 0;
    std::int32_t maxLevel = 0;
    int drops = 0;
};

// What the game record holds while the game runs; game over empties the record, so the
// result is taken from the last settled turn before it and from the turn that ended it.
struct LiveRecord {
    double score = 0;
    std::int32_t maxLevel = 0;
    void Take() {
        score = ClsData::GamePlayCurr.Score_;
        maxLevel = ClsData::GamePlayCurr.MaxValue_;
    }
};

GameResult PlayOneGame(SimBoard& sim, const PlayOptions& options, int gameIndex) {
    sim.LoadScene();
    ClsPlay& play = sim.Play();
    GameResult result;
    LiveRecord live;
    live.Take();
    int turn = 0;
    bool endingTapDone = false;
    while (play.PlayState_ != ClsPlay::PlayState::IsEnd) {
        std::vector<std::int32_t> columns = ColumnsWithRoom(play);
        if (columns.empty()) {
            // A full board that goes on is a stored game a process left at its end (killed
            // before the end was stored): the game ends it at the first tap, and so does this.
            if (endingTapDone) {
                throw CheckFailure("game " + std::to_string(gameIndex) + ", turn " + std::to_string(turn) +
                                   ": the board is full but the game goes on after a tap");
            }
            endingTapDone = true;
            columns.push_back(0);
        }
        const std::int32_t col =
            options.policy == "greedy"
                ? GreedyColumn(play, columns)
                : columns[static_cast<std::size_t>(Random::Range(0, static_cast<int>(columns.size()) - 1))];
        const LiveRecord before = live;
        sim.TapColumn(col, std::nullopt, std::nullopt, [&live, &play] {
            if (play.PlayState_ != ClsPlay::PlayState::IsEnd) {
                live.Take();
            }
        });
        ++turn;
        ++result.drops;
        if (options.check) {
            const std::string where = "game " + std::to_string(gameIndex) + ", turn " + std::to_string(turn);
            SimRun::CheckBoard(play, where);
            if (live.score < before.score || live.maxLevel < before.maxLevel) {
                throw CheckFailure(where + ": the score or the highest level went down");
            }
        }
    }
    result.score = live.score;
    result.maxLevel = live.maxLevel;
    return result;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

Json StepLine(const SimBoard& sim, int step, const std::string& event) {
    const ClsPlay& play = sim.Play();
    return {{"step", step},
            {"event", event},
            {"board", SimJson::Board(play.BeadCellData_)},
            {"game", SimJson::Game(ClsData::GamePlayCurr)},
            {"G_UndoCount", ClsData::G_UndoCount},
            {"PlayState_", static_cast<std::int32_t>(play.PlayState_)}};
}

std::optional<std::int32_t> OptionalInt(const Json& step, const char* key) {
    if (!step.contains(key)) {
        return std::nullopt;
    }
    return step.at(key).get<std::int32_t>();
}

void WriteStartingState(const std::string& dataDirectory, const Json& script) {
    Files::CreateDirectories(dataDirectory + "/Data");
    const SaveFiles files(dataDirectory + "/Data", false);
    if (script.contains("board")) {
        files.WriteBoardImage(SimJson::BoardFrom(script.at("board")));
    }
    if (script.contains("game")) {
        files.WriteGamePlayCurr(SimJson::GameFrom(script.at("game")));
    }
    if (script.contains("G_UndoCount")) {
        files.WriteUndoCount(script.at("G_UndoCount").get<std::int32_t>());
    }
}

Json ReadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    return Json::parse(in);
}

// As the menu does when it starts: an end a killed run left is finished, then the totals and the
// ranking the folder holds are read (brought into range), so that the games played extend them
// instead of replacing them. A file that cannot be read keeps the simulator's fresh record, and
// says so; the file itself is kept beside as its refused copy before a game's end replaces it.
void TakeStoredTotalsAndRanking(const std::string& dataDirectory, std::ostream& err) {
    ClsData::G_RootPAthpersistentDataPath = dataDirectory + "/Data";
    ClsGameCom::FinishInterruptedGameEnd();
    const SaveFiles files(ClsData::G_RootPAthpersistentDataPath, false);
    const auto totals = files.ReadGamePlayTotal();
    if (totals.outcome == SaveFiles::Outcome::Loaded) {
        ClsData::GamePlayTotal = *totals.value;
        if (const std::string note = StoredRecordBounds::BoundTotals(ClsData::GamePlayTotal); !note.empty()) {
            err << "zoodrop-sim: the totals: " << note << '\n';
        }
    } else if (totals.outcome == SaveFiles::Outcome::Failed) {
        err << "zoodrop-sim: the totals were not read: " << totals.message << '\n';
    }
    const auto ranking = files.ReadRank();
    if (ranking.outcome == SaveFiles::Outcome::Loaded) {
        if (const std::string note = ClsPlayMenu::PlaceStoredRanking(*ranking.value); !note.empty()) {
            err << "zoodrop-sim: the ranking: " << note << '\n';
        }
    } else if (ranking.outcome == SaveFiles::Outcome::Failed) {
        err << "zoodrop-sim: the ranking was not read: " << ranking.message << '\n';
    }
}

} // namespace

std::vector<SimRun::StepKind>& SimRun::StepKinds() {
    static std::vector<StepKind> kinds = {
        {"col",
         [](SimBoard& sim, const Json& step) {
             const auto col = step.at("col").get<std::int32_t>();
             if (col < 0 || col >= sim.Play().Basecols) {
                 throw std::runtime_error("no column " + std::to_string(col));
             }
             sim.TapColumn(col, OptionalInt(step, "next"), OptionalInt(step, "next2"));
         }},
        {"reload", [](SimBoard& sim, const Json&) { sim.LoadScene(); }},
        {"undo", SimItems::Undo},
        {"item", SimItems::Item},
    };
    return kinds;
}

void SimRun::PrepareGlobalState() {
    ClsData::ResetToInitialValues();
    ClsData::GamePlayInfoS& stock = ClsData::GamePlayTotal;
    stock.NextValue1_ = -1;
    stock.NextValue2_ = -1;
    ClsData::SetItemUses(stock, 99);
    stock.PlayRescueCount_ = std::vector<double>(static_cast<std::size_t>(ClsData::ReAniCnt), 0.0);
}

void SimRun::CheckBoard(const ClsPlay& play, const std::string& where) {
    const std::vector<std::string> violations = BoardCheck::Violations(play);
    if (!violations.empty()) {
        std::string text = where + ": " + violations.front();
        for (std::size_t i = 1; i < violations.size(); ++i) {
            text += "; " + violations[i];
        }
        throw CheckFailure(text);
    }
}

void SimRun::Play(const std::string& dataDirectory, const PlayOptions& options, std::ostream& out) {
    if (options.policy != "random" && options.policy != "greedy") {
        throw std::runtime_error("unknown policy " + options.policy);
    }
    PrepareGlobalState();
    TakeStoredTotalsAndRanking(dataDirectory, std::cerr);
    Random::Seed(options.seed);
    SimBoard sim(dataDirectory, options.store);
    std::vector<double> scores;
    std::int32_t highest = 0;
    long long drops = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int g = 1; g <= options.games; ++g) {
        const GameResult result = PlayOneGame(sim, options, g);
        scores.push_back(result.score);
        highest = std::max(highest, result.maxLevel);
        drops += result.drops;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double games = std::max(1, options.games);
    Json stats = {{"games", options.games},
                  {"policy", options.policy},
                  {"seed", options.seed},
                  {"score_mean", std::accumulate(scores.begin(), scores.end(), 0.0) / games},
                  {"score_median", Median(scores)},
                  {"highest_level", highest},
                  {"drops_per_game", static_cast<double>(drops) / games},
                  {"frames", sim.Frames()},
                  {"seconds", seconds},
                  {"games_per_second", seconds > 0 ? options.games / seconds : 0.0},
                  {"checked", options.check}};
    out << stats.dump() << '\n';
}

void SimRun::Replay(const std::string& dataDirectory, const ReplayOptions& options, std::ostream& out) {
    const Json script = ReadScript(options.script);
    PrepareGlobalState();
    Random::Seed(script.contains("seed") ? script.at("seed").get<std::uint64_t>() : options.seed);
    WriteStartingState(dataDirectory, script);
    SimBoard sim(dataDirectory, true);
    sim.LoadScene();
    if (options.check) {
        CheckBoard(sim.Play(), "start");
    }
    out << StepLine(sim, 0, "start").dump() << '\n';
    const Json steps = script.contains("steps") ? script.at("steps") : Json::array();
    int index = 0;
    for (const Json& step : steps) {
        ++index;
        const StepKind* kind = nullptr;
        for (const StepKind& candidate : StepKinds()) {
            if (step.contains(candidate.key)) {
                kind = &candidate;
                break;
            }
        }
        if (kind == nullptr) {
            throw std::runtime_error("step " + std::to_string(index) + " has no known kind: " + step.dump());
        }
        kind->run(sim, step);
        if (options.check) {
            CheckBoard(sim.Play(), "step " + std::to_string(index));
        }
        out << StepLine(sim, index, kind->key).dump() << '\n';
    }
}
