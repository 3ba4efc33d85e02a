/*
 * Plays games on the rules model, with drops chosen by a policy or steps read from a script, and
 * writes the results as JSON lines. Each start and each move goes through CheckedGame, which
 * counts frames and, when a play screen is present, repeats the move there and compares the two.
 * Model and screen share one GameState, so SimWorld swaps their records in and out around all
 * screen work. PrepareState has to run before stored totals are read, since it overwrites fields
 * of the same record, and Load has to run before Move.
 */
#include "SimRun.h"

#include "SimJson.h"
#include "SimScreen.h"
#include "SimWorld.h"
#include "board/BaseCell.h"
#include "board/BoardCheck.h"
#include "platform/engine/Random.h"
#include "platform/io/Files.h"
#include "screens/ClsPlayMenu.h"
#include "state/ClsData.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/SaveFiles.h"
#include "state/StoredRecordBounds.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace {

using Json = SimRun::Json;
using Turn = BoardRules::Turn;
using Kind = BoardRules::Event::Kind;

// The columns come out in ascending order, which GreedyColumn needs for its leftmost rule. The
// list is empty when the board is full.
std::vector<std::int32_t> ColumnsWithRoom(const BoardRules& rules) {
    std::vector<std::int32_t> columns;
    for (std::int32_t c = 0; c < BoardRules::Columns; ++c) {
        if (rules.ColumnHasRoom(c)) {
            columns.push_back(c);
        }
    }
    return columns;
}

// A negative level marks a free position, and the search goes up from row 0. A full column gives
// Rows, one past its last row.
std::int32_t LandingRow(const BoardRules& rules, std::int32_t col) {
    for (std::int32_t r = 0; r < BoardRules::Rows; ++r) {
        if (rules.LevelAt(col, r) < 0) {
            return r;
        }
    }
    return BoardRules::Rows;
}

// GreedyColumn also asks about positions just outside the board: row -1 under an empty column, and
// the columns left of the first and right of the last. LevelAt therefore has to accept these.
bool HoldsLevel(const BoardRules& rules, std::int32_t col, std::int32_t row, std::int32_t level) {
    return rules.LevelAt(col, row) == level;
}

// The column where the next animal lands beside the most equal animals; then the lowest
// landing, then the leftmost column.
std::int32_t GreedyColumn(const BoardRules& rules, const std::vector<std::int32_t>& columns) {
    const std::int32_t level = rules.Record().NextValue1_;
    // Needs at least one column; PlayOneGame adds column 0 when none has room.
    std::int32_t best = columns.front();
    int bestEqual = -1;
    std::int32_t bestRow = BoardRules::Rows + 1;
    for (std::int32_t c : columns) {
        const std::int32_t r = LandingRow(rules, c);
        const int equal = int(HoldsLevel(rules, c, r - 1, level)) + int(HoldsLevel(rules, c - 1, r, level)) +
                          int(HoldsLevel(rules, c + 1, r, level));
        // Say columns 0, 1 and 2 have 0, 1 and 1 equal neighbours and land in rows 0, 3 and 1.
        // Column 1 beats column 0 on neighbours, then column 2 beats column 1 on its lower row. A
        // full tie keeps the earlier column.
        if (equal > bestEqual || (equal == bestEqual && r < bestRow)) {
            best = c;
            bestEqual = equal;
            bestRow = r;
        }
    }
    return best;
}

// The frames the game's clock would run for a move at 0.1 s a frame (one per wake-up).
std::uint64_t FramesOf(const Turn& turn) {
    std::uint64_t frames = 0;
    for (const BoardRules::Event& event : turn.events) {
        if (event.kind != Kind::Paused) {
            continue;
        }
        // A move with one slide, one pass and one badge pause counts 3 + 1 + 5 = 9 frames.
        switch (event.pause) {
        case BoardRules::Pause::Frame:
        case BoardRules::Pause::Pass:
            frames += 1;
            break;
        case BoardRules::Pause::Slide:
            frames += 3;
            break;
        case BoardRules::Pause::Badge:
            frames += 5;
            break;
        }
    }
    return frames;
}

// The pointer leads into the turn's own event list, so it must not outlive the turn. Null means
// the game goes on.
const BoardRules::Event* GameOverOf(const Turn& turn) {
    for (const BoardRules::Event& event : turn.events) {
        if (event.kind == Kind::GameOver) {
            return &event;
        }
    }
    return nullptr;
}

// The model's game and, under --check, the same moves on the play screen, each with its own copy
// of the run's game records (SimWorld); after every move the two must agree.
class CheckedGame {
public:
    CheckedGame(GameState& gameState, SimGame& game, bool check) : gameState_(gameState), game_(game), check_(check) {}

    // Starts the model's game; `onScreen` also starts the same game on the play screen.
    void Load(bool readFiles, bool onScreen, const std::string& dataDirectory,
              const std::function<std::uint64_t()>& screenSeeds) {
        // The old screen must be gone before a new one is built: its destructor clears
        // ClsPlay::NewGameSeed, and would otherwise wipe the seed source that the new screen's
        // constructor has just set.
        screen_.reset();
        if (onScreen) {
            screenWorld_ = SimWorld::Take(gameState_);
            // Building the screen may change the shared records. Whatever it leaves there becomes
            // the screen's copy, and this untouched one is put back for the model.
            const SimWorld model = screenWorld_;
            screen_ = std::make_unique<SimScreen>(gameState_, dataDirectory, screenSeeds);
            screenWorld_ = SimWorld::Take(gameState_);
            model.PutBack(gameState_);
        }
        // The screen copied the data folder when it was built, so both sides start from the same
        // files even if this load changes them.
        game_.Load(readFiles);
        // Each start counts as three frames, the number SimScreen::Load steps on a reload.
        frames_ += 3;
        Compare([](SimScreen& screen) { screen.Load(); }, "start");
    }

    // Runs the move on the model first, then on the screen if there is one, and returns the
    // model's turn. The invariants are checked in between, so a broken board is reported as such
    // and not as a difference from the screen.
    template <class OnModel, class OnScreen>
    Turn Move(OnModel&& onModel, OnScreen&& onScreen, const std::string& where) {
        Turn turn = onModel(game_);
        frames_ += FramesOf(turn);
        if (check_) {
            SimRun::CheckBoard(game_.Rules(), where);
        }
        Compare(onScreen, where);
        return turn;
    }

    std::uint64_t Frames() const { return frames_; }

private:
    template <class OnScreen> void Compare(OnScreen&& onScreen, const std::string& where) {
        if (!screen_) {
            return;
        }
        // From here until the records are swapped back, gameState_ belongs to the screen.
        const SimWorld model = SimWorld::Take(gameState_);
        screenWorld_.PutBack(gameState_);
        std::string difference;
        try {
            onScreen(*screen_);
            // This has to happen before the swap back, because Difference reads the screen's
            // record and undo count out of the shared GameState.
            difference = screen_->Difference(game_.Rules());
        } catch (...) {
            // A throwing screen must not leave its records in gameState_, where the model would go
            // on with them, so both sides are put right before the exception travels on.
            screenWorld_ = SimWorld::Take(gameState_);
            model.PutBack(gameState_);
            throw;
        }
        screenWorld_ = SimWorld::Take(gameState_);
        model.PutBack(gameState_);
        if (!difference.empty()) {
            // Thrown only after the swap, so the model's records are in place here too.
            throw CheckFailure(where + ": the model and the play screen differ: " + difference);
        }
    }

    GameState& gameState_; // the model's and the screen's, swapped by SimWorld
    SimGame& game_;
    bool check_;
    std::unique_ptr<SimScreen> screen_;
    // Holds the screen's records while the model's are in gameState_; it has a meaning only while
    // screen_ is set.
    SimWorld screenWorld_;
    std::uint64_t frames_ = 0;
};

struct GameResult {
    double score = 0;
    std::int32_t maxLevel = 0;
    int drops = 0;
};

// Drops animals until the rules report the end. The score and highest level are kept in locals,
// because on the last move they come from the game-over event and not from the rules' current
// record.
GameResult PlayOneGame(CheckedGame& checked, SimGame& game, GameRandom& policyRandom, const PlayOptions& options,
                       int gameIndex) {
    const BoardRules& rules = game.Rules();
    GameResult result;
    // Taken from the record and not from zero, since the loaded game may be a stored one that
    // already has points.
    double score = rules.Record().Score_;
    std::int32_t maxLevel = rules.Record().MaxValue_;
    int turn = 0;
    bool endingTapDone = false;
    while (!rules.IsOver()) {
        std::vector<std::int32_t> columns = ColumnsWithRoom(rules);
        if (columns.empty()) {
            // A full board that goes on is a stored game a process left at its end (killed
            // before the end was stored): the game ends it at the first tap, and so does this.
            if (endingTapDone) {
                throw CheckFailure("game " + std::to_string(gameIndex) + ", turn " + std::to_string(turn) +
                                   ": the board is full but the game goes on after a tap");
            }
            endingTapDone = true;
            // With no room anywhere the column does not matter; column 0 just serves as the tap.
            columns.push_back(0);
        }
        const std::int32_t col = options.policy == "greedy" ? GreedyColumn(rules, columns)
                                                            : columns[static_cast<std::size_t>(policyRandom.Range(
                                                                  0, static_cast<std::int32_t>(columns.size()) - 1))];
        ++turn;
        ++result.drops;
        const std::string where = "game " + std::to_string(gameIndex) + ", turn " + std::to_string(turn);
        const double scoreBefore = score;
        const std::int32_t maxBefore = maxLevel;
        const Turn played = checked.Move([col](SimGame& g) { return g.Drop(col); },
                                         [col](SimScreen& screen) { screen.Drop(col); }, where);
        const BoardRules::Event* over = GameOverOf(played);
        // The move that ends the game is read from the record saved with its game-over event;
        // every other move is read from the live record.
        const GamePlayInfoS& record = over != nullptr ? played.Saved(*over)->record : rules.Record();
        score = record.Score_;
        maxLevel = record.MaxValue_;
        // Equal values pass, as a drop need not score or raise the highest level.
        if (options.check && (score < scoreBefore || maxLevel < maxBefore)) {
            throw CheckFailure(where + ": the score or the highest level went down");
        }
    }
    result.score = score;
    result.maxLevel = maxLevel;
    return result;
}

// Works on its own copy, since it sorts. An even count gives the mean of the middle two: 4, 1, 3,
// 2 sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5. No values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The keys "board", "game" and "G_UndoCount" are the ones WriteStartingState reads, so the state
// in a printed line can start another script.
Json StepLine(const BoardRules& rules, int step, const std::string& event) {
    return {{"step", step},
            {"event", event},
            {"board", SimJson::Board(rules.Image())},
            {"game", SimJson::Game(rules.Record())},
            {"G_UndoCount", rules.UndoCount()},
            {"PlayState_", static_cast<std::int32_t>(rules.State())}};
}

// Only a missing key gives nullopt. A key that is present with null or text makes get throw.
std::optional<std::int32_t> OptionalInt(const Json& step, const char* key) {
    if (!step.contains(key)) {
        return std::nullopt;
    }
    return step.at(key).get<std::int32_t>();
}

// Puts the script's state into the save files, so the game picks it up through its ordinary load;
// this must therefore come before that load. A key the script leaves out leaves the folder's own
// file as it was.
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
void TakeStoredTotalsAndRanking(GameState& gameState, const std::string& dataDirectory, std::ostream& err) {
    ClsGameCom::UseDataFolder(gameState, dataDirectory + "/Data");
    ClsGameCom::FinishInterruptedGameEnd(gameState);
    // The path comes from the game state, so the data folder has to be set first. The interrupted
    // end is finished before the reads, so that they see what it stored.
    const SaveFiles files(gameState.G_RootPAthpersistentDataPath, false);
    const auto totals = files.ReadGamePlayTotal();
    // An outcome that is neither Loaded nor Failed passes without a message and leaves the fresh
    // record in place.
    if (totals.outcome == SaveFiles::Outcome::Loaded) {
        gameState.GamePlayTotal = *totals.value;
        if (const std::string note = StoredRecordBounds::BoundTotals(gameState.GamePlayTotal); !note.empty()) {
            err << "zoodrop-sim: the totals: " << note << '\n';
        }
    } else if (totals.outcome == SaveFiles::Outcome::Failed) {
        err << "zoodrop-sim: the totals were not read: " << totals.message << '\n';
    }
    const auto ranking = files.ReadRank();
    if (ranking.outcome == SaveFiles::Outcome::Loaded) {
        if (const std::string note = ClsPlayMenu::PlaceStoredRanking(gameState, *ranking.value); !note.empty()) {
            err << "zoodrop-sim: the ranking: " << note << '\n';
        }
    } else if (ranking.outcome == SaveFiles::Outcome::Failed) {
        err << "zoodrop-sim: the ranking was not read: " << ranking.message << '\n';
    }
}

// Used for the model and the screen alike. A step without "col" throws from at().
std::int32_t Column(const Json& step) {
    const auto col = step.at("col").get<std::int32_t>();
    if (col < 0 || col >= BoardRules::Columns) {
        throw std::runtime_error("no column " + std::to_string(col));
    }
    return col;
}

// A position of -1 means the step did not give one.
struct ItemStep {
    BoardRules::Item item;
    std::int32_t at = -1;
    std::int32_t with = -1;
};

// The number is checked before the cast below, which relies on BoardRules::Item having the values
// 1 to 4 in the script's order.
ItemStep ItemOf(const Json& step) {
    const int item = step.at("item").get<int>();
    if (item < 1 || item > 4) {
        throw std::runtime_error("no item " + std::to_string(item));
    }
    if (item != 1 && !step.contains("at")) {
        throw std::runtime_error("item " + std::to_string(item) + " needs \"at\"");
    }
    if (item == 4 && !step.contains("with")) {
        throw std::runtime_error("item 4 needs \"with\"");
    }
    return {static_cast<BoardRules::Item>(item), OptionalInt(step, "at").value_or(-1),
            OptionalInt(step, "with").value_or(-1)};
}

// A position tapped by an item step; checked only when the item's button arms it.
void CheckPositions(const ItemStep& step) {
    const auto check = [](std::int32_t index) {
        if (index < 0 || index >= BoardRules::Columns * BoardRules::Rows) {
            throw std::runtime_error("no position " + std::to_string(index));
        }
    };
    if (step.item != BoardRules::Item::Shake) {
        check(step.at);
    }
    if (step.item == BoardRules::Item::Exchange) {
        check(step.with);
    }
}

// Items count from 1 and the stock from 0, so item 3 looks at stock entry 2. Both the record's
// count and the stock must be above zero.
bool ItemArms(const BoardRules& rules, BoardRules::Item item) {
    const int number = static_cast<int>(item);
    return !rules.IsOver() && ItemUse(rules.Record(), number) > 0 &&
           rules.Stock()[static_cast<std::size_t>(number - 1)] > 0;
}

} // namespace

// The list is built on the first call and handed out by reference, so a change to it holds for
// later replays. Replay takes the first kind whose key the step contains: a step with both "col"
// and "item" is a drop.
std::vector<SimRun::StepKind>& SimRun::StepKinds() {
    static std::vector<StepKind> kinds = {
        {"col",
         [](SimGame& game, const Json& step) {
             game.Drop(Column(step), OptionalInt(step, "next"), OptionalInt(step, "next2"));
         },
         [](SimScreen& screen, const Json& step) {
             screen.Drop(Column(step), OptionalInt(step, "next"), OptionalInt(step, "next2"));
         }},
        {"reload", [](SimGame& game, const Json&) { game.Load(); },
         [](SimScreen& screen, const Json&) { screen.Load(); }},
        {"undo", [](SimGame& game, const Json&) { game.Undo(); },
         [](SimScreen& screen, const Json&) { screen.Undo(); }},
        {"item",
         [](SimGame& game, const Json& step) {
             const ItemStep item = ItemOf(step);
             // An item that does not arm is a step without effect, so its positions are not looked
             // at and a bad one raises no error.
             if (ItemArms(game.Rules(), item.item)) {
                 CheckPositions(item);
                 game.Item(item.item, item.at, item.with);
             }
         },
         [](SimScreen& screen, const Json& step) {
             // The model has run this step already, so the positions of an item armed there are
             // known to be on the board. The screen decides from its own counters whether the item
             // arms.
             const ItemStep item = ItemOf(step);
             screen.Item(item.item, item.at, item.with);
         }},
    };
    return kinds;
}

void SimRun::PrepareState(GameState& gameState) {
    ClsGameCom::UseDataFolder(gameState, ""); // the log too: no folder until the run's is set
    GamePlayInfoS& stock = gameState.GamePlayTotal;
    stock.NextValue1_ = -1;
    stock.NextValue2_ = -1;
    SetItemUses(stock, 99);
    // A present array of zeros, one for each of the ReAniCnt entries, and not an absent one.
    stock.PlayRescueCount_ = std::vector<double>(static_cast<std::size_t>(ClsData::ReAniCnt), 0.0);
}

// SplitMix64 of the run's seed and the game's number: neighbouring games get unrelated seeds.
std::uint64_t SimRun::GameSeed(std::uint64_t seed, std::uint64_t n) {
    // Using n + 1 moves even game 0 away from the bare seed. The sums and products are meant to
    // wrap at 64 bits, which unsigned arithmetic guarantees.
    std::uint64_t z = seed + (n + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

void SimRun::CheckBoard(const BoardRules& rules, const std::string& where) {
    // All violations go into one message, joined as "where: first; second", so a single failure
    // shows the whole state of the board.
    const std::vector<std::string> violations = rules.Violations();
    if (!violations.empty()) {
        std::string text = where + ": " + violations.front();
        for (std::size_t i = 1; i < violations.size(); ++i) {
            text += "; " + violations[i];
        }
        throw CheckFailure(text);
    }
}

namespace {

// The seeds of a run's new games, one after the other.
std::function<std::uint64_t()> SeedsOf(std::uint64_t seed) {
    // The counter lives inside the function object, so each one counts for itself. Replay makes
    // two from the same seed, and model and screen then draw equal seeds independently.
    return [seed, n = std::uint64_t{0}]() mutable { return SimRun::GameSeed(seed, n++); };
}

} // namespace

void SimRun::Play(const std::string& dataDirectory, const PlayOptions& options, std::ostream& out) {
    // Must be refused here: PlayOneGame treats any policy other than "greedy" as random.
    if (options.policy != "random" && options.policy != "greedy") {
        throw std::runtime_error("unknown policy " + options.policy);
    }
    GameState gameState;
    PrepareState(gameState);
    TakeStoredTotalsAndRanking(gameState, dataDirectory, std::cerr);
    SimGame game(gameState, dataDirectory, options.store);
    std::uint64_t started = 0;
    // The counter is captured by reference, because the loop below needs its current value to line
    // up the screen's seeds.
    game.NewGameSeed = [&options, &started] { return GameSeed(options.seed, started++); };
    // The policy has a generator of its own, so its choices do not use up any of the seeds for new
    // games.
    GameRandom policyRandom(options.seed);
    CheckedGame checked(gameState, game, options.check);
    // Rounds up, so at most ScreenCheckedGames games are replayed on screen. For 100 games this is
    // (100 + 2) / 3 = 34, which picks games 1, 35 and 69; for 2 games it is 1, which picks both.
    // The lower bound of 1 keeps the remainder below from dividing by zero.
    const int every = std::max(1, (options.games + ScreenCheckedGames - 1) / ScreenCheckedGames);
    std::vector<double> scores;
    std::int32_t highest = 0;
    long long drops = 0;
    const auto begun = std::chrono::steady_clock::now();
    for (int g = 1; g <= options.games; ++g) {
        // The screen gets a copy of the count as it stands before the model loads, so its draws
        // repeat the model's without advancing them. The first game may go on from the stored
        // files; later ones read files only when the run stores its games.
        const bool onScreen = options.check && (g - 1) % every == 0;
        // The play screen's game draws the same seeds as the model's from here on.
        checked.Load(g == 1 || options.store, onScreen, dataDirectory,
                     [&options, n = started]() mutable { return GameSeed(options.seed, n++); });
        const GameResult result = PlayOneGame(checked, game, policyRandom, options, g);
        scores.push_back(result.score);
        highest = std::max(highest, result.maxLevel);
        drops += result.drops;
    }
    // Under --check this includes the time spent on the play screen.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    // Keeps the means at 0 instead of dividing by zero when no games were asked for.
    const double games = std::max(1, options.games);
    Json stats = {{"games", options.games},
                  {"policy", options.policy},
                  {"seed", options.seed},
                  {"score_mean", std::accumulate(scores.begin(), scores.end(), 0.0) / games},
                  {"score_median", Median(scores)},
                  {"highest_level", highest},
                  {"drops_per_game", static_cast<double>(drops) / games},
                  {"frames", checked.Frames()},
                  {"seconds", seconds},
                  {"games_per_second", seconds > 0 ? options.games / seconds : 0.0},
                  {"checked", options.check}};
    out << stats.dump() << '\n';
}

void SimRun::Replay(const std::string& dataDirectory, const ReplayOptions& options, std::ostream& out) {
    // Read before anything is written, so a script that is missing or malformed leaves the data
    // folder as it was.
    const Json script = ReadScript(options.script);
    GameState gameState;
    PrepareState(gameState);
    // A seed in the script wins over the one from the options.
    const std::uint64_t seed = script.contains("seed") ? script.at("seed").get<std::uint64_t>() : options.seed;
    // Has to come before the load below, and before the screen is built, which copies this folder.
    WriteStartingState(dataDirectory, script);
    SimGame game(gameState, dataDirectory, true);
    game.NewGameSeed = SeedsOf(seed);
    CheckedGame checked(gameState, game, options.check);
    checked.Load(true, options.check, dataDirectory, SeedsOf(seed));
    if (options.check) {
        // CheckedGame::Load compares the start with the screen but does not check the invariants,
        // so that is done here.
        CheckBoard(game.Rules(), "start");
    }
    out << StepLine(game.Rules(), 0, "start").dump() << '\n';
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
            // Stops the replay at this step; the lines of the earlier steps are already written.
            throw std::runtime_error("step " + std::to_string(index) + " has no known kind: " + step.dump());
        }
        checked.Move(
            [&](SimGame& g) {
                kind->run(g, step);
                // The step kinds return no turn, so an empty one is handed back and a replayed
                // step adds no frames.
                return Turn{};
            },
            [&](SimScreen& screen) { kind->runOnScreen(screen, step); }, "step " + std::to_string(index));
        // Reached only when the step has passed its checks, since Move throws otherwise.
        out << StepLine(game.Rules(), index, kind->key).dump() << '\n';
    }
}
