/*
 * Writes, reads and checks replays by playing their moves on a fresh BoardRules. Encode and Decode
 * are the two directions of the text form, with lines in a fixed order. Record and Verify both go
 * through Play, which returns the final score, the board and the first refused move; Record stores
 * the first two, while Verify compares them with what the replay claims.
 */
#include "rules/Replay.h"

#include "rules/BoardRules.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int Positions = BoardRules::Columns * BoardRules::Rows;

// Reads the next line and returns what follows its key: "seed 12" gives "12". A bare key gives an
// empty text, which is how a game without moves is read. The space after the key is part of the
// test, so "scores 5" does not pass as a score line.
std::string Line(std::istream& in, const std::string& key) {
    std::string line;
    if (!std::getline(in, line) || (line.rfind(key + " ", 0) != 0 && line != key)) {
        throw std::invalid_argument("the replay has no " + key + " line");
    }
    return line.size() > key.size() ? line.substr(key.size() + 1) : std::string();
}

// The whole text has to be consumed, so "12x", an empty text and a value too large for T all throw
// instead of giving a partial number.
template <class T> T Number(const std::string& text, const std::string& what) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        throw std::invalid_argument("not a number for " + what + ": " + text);
    }
    return value;
}

struct End {
    double score = 0;
    std::vector<std::int32_t> board;
    std::string refused; // the first move the rules refused as no move of a real game
};

// A missing entry or one with a negative Aidx_ counts as a free position and becomes -1, the mark
// the file format uses.
std::vector<std::int32_t> LevelsOf(const BoardRules::BoardImage& image) {
    std::vector<std::int32_t> levels;
    for (const auto& entry : image) {
        levels.push_back(entry && entry->Aidx_ >= 0 ? entry->Value_ : -1);
    }
    return levels;
}

// Plays the moves; a game that ends keeps its last board and score, and a move after the end
// (or one the game would never have logged) is named.
End Play(std::uint64_t seed, const std::vector<GameLog::Move>& moves) {
    using Refusal = BoardRules::Refusal;
    BoardRules rules;
    rules.SetRecordEvents(false);
    rules.SetCaptureStores(false); // the game over's stored game is kept all the same
    rules.StartNewGame(seed);
    End end;
    bool over = false;
    BoardRules::Turn turn;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        rules.Apply(moves[i], turn);
        // A full column or a missing snapshot still counts as a move a real log can hold; other
        // refusals do not.
        const bool logged =
            turn.refused == Refusal::None || turn.refused == Refusal::ColumnFull || turn.refused == Refusal::NoSnapshot;
        // Only the first offending move is kept, numbered from 1. Play goes on after it, so the
        // score and board are still filled in.
        if ((!logged || over) && end.refused.empty()) {
            end.refused = "move " + std::to_string(i + 1) + " (" + GameLog::EncodeMove(moves[i]) + ") is not a move " +
                          (over ? "after the game's end" : "the game takes");
        }
        for (const BoardRules::Event& event : turn.events) {
            if (event.kind == BoardRules::Event::Kind::GameOver) {
                over = true;
                end.score = turn.Saved(event)->record.Score_;
                end.board = LevelsOf(turn.Saved(event)->image);
            }
        }
    }
    // Without a game over there is no saved end to read, so the live record and board are the
    // result.
    if (!over) {
        end.score = rules.Record().Score_;
        end.board = LevelsOf(rules.Image());
    }
    return end;
}

} // namespace

std::string Replay::Encode(const Replay& replay) {
    std::ostringstream out;
    out << "zoodrop-replay " << FileVersion << "\nrules " << replay.rulesVersion << "\nseed " << replay.seed
        << "\nmoves";
    for (const GameLog::Move& move : replay.moves) {
        out << ' ' << GameLog::EncodeMove(move);
    }
    char score[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // Verify compares scores exactly, so a rounded text could make a true replay fail.
    const auto [end, error] = std::to_chars(score, score + sizeof score, replay.score);
    out << "\nscore " << std::string(score, error == std::errc{} ? static_cast<std::size_t>(end - score) : 0)
        << "\nboard";
    for (const std::int32_t level : replay.board) {
        out << ' ' << level;
    }
    out << '\n';
    return out.str();
}

Replay Replay::Decode(const std::string& text) {
    std::istringstream in(text);
    Replay replay;
    const std::string version = Line(in, "zoodrop-replay");
    if (Number<int>(version, "the file version") != FileVersion) {
        throw std::invalid_argument("replay file version " + version + " is not " + std::to_string(FileVersion));
    }
    replay.rulesVersion = Number<int>(Line(in, "rules"), "the rules version");
    replay.seed = Number<std::uint64_t>(Line(in, "seed"), "the seed");
    std::istringstream moves(Line(in, "moves"));
    for (std::string word; moves >> word;) {
        replay.moves.push_back(GameLog::DecodeMove(word));
    }
    replay.score = Number<double>(Line(in, "score"), "the score");
    // from_chars also accepts "inf" and "nan" for a double, so these have to be turned away
    // separately.
    if (!std::isfinite(replay.score)) {
        throw std::invalid_argument("the score is not finite");
    }
    std::istringstream board(Line(in, "board"));
    for (std::string word; board >> word;) {
        replay.board.push_back(Number<std::int32_t>(word, "a level"));
    }
    // Verify indexes this board by the positions of the played one, so a short board must not get
    // through.
    if (replay.board.size() != static_cast<std::size_t>(Positions)) {
        throw std::invalid_argument("the board has " + std::to_string(replay.board.size()) + " positions, not " +
                                    std::to_string(Positions));
    }
    return replay;
}

// A refused move does not stop the recording; Verify would report it when given the result.
Replay Replay::Record(std::uint64_t seed, const std::vector<GameLog::Move>& moves) {
    const End end = Play(seed, moves);
    return {BoardRules::RulesVersion, seed, moves, end.score, end.board};
}

Replay::Verdict Replay::Verify(const Replay& replay) {
    // Only later versions are turned away; a replay of an equal or earlier version is played under
    // the current rules.
    if (replay.rulesVersion > BoardRules::RulesVersion) {
        return {false, "this replay was played under rules version " + std::to_string(replay.rulesVersion) +
                           "; this build knows rules up to version " + std::to_string(BoardRules::RulesVersion)};
    }
    const End end = Play(replay.seed, replay.moves);
    // Checked before the score and board, so the message names the move that went wrong rather
    // than a difference that may follow from it.
    if (!end.refused.empty()) {
        return {false, end.refused};
    }
    // Both sides are printed with 17 significant digits, enough to tell any two different doubles
    // apart.
    if (end.score != replay.score) {
        char text[128];
        std::snprintf(text, sizeof text, "the moves give the score %.17g, the replay says %.17g", end.score,
                      replay.score);
        return {false, text};
    }
    if (end.board != replay.board) {
        // Names the first position that differs.
        for (std::size_t i = 0; i < end.board.size(); ++i) {
            if (end.board[i] != replay.board[i]) {
                return {false, "the moves leave level " + std::to_string(end.board[i]) + " on position " +
                                   std::to_string(i) + ", the replay says " + std::to_string(replay.board[i])};
            }
        }
    }
    return {true, "the score " + std::to_string(static_cast<long long>(end.score)) + " and the board follow from the " +
                      std::to_string(replay.moves.size()) + " moves"};
}
