/*
 * Turns a game log into its short text and back. Encode writes the version, seed, draws, score and
 * moves in that order, and Decode asks for them in the same order, so a change to one needs the
 * same change in the other. Each move is one word, made by EncodeMove and read by DecodeMove.
 * Decode throws at the first word it cannot accept, so a caller gets a whole log or none.
 */
#include "state/GameLog.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// Both count from 0: positions run to 34, columns to 4.
constexpr std::int32_t Positions = 35;
constexpr std::int32_t Columns = 5;

template <class T> T Number(std::string_view text, const char* what) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that does not fit, so "12x" parses as 12;
    // comparing `end` with the text's end refuses it.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        throw std::invalid_argument(std::string("not a number for ") + what + ": " + std::string(text));
    }
    return value;
}

std::string Expect(std::istream& in, const char* key) {
    std::string word;
    std::string value;
    if (!(in >> word) || word != key || !(in >> value)) {
        throw std::invalid_argument(std::string("the game log has no ") + key + " line");
    }
    return value;
}

} // namespace

std::string GameLog::EncodeMove(const Move& move) {
    switch (move.kind) {
    case Move::Kind::Drop:
        return "d" + std::to_string(move.at);
    case Move::Kind::Undo:
        return "u";
    case Move::Kind::Item:
        // Item 1 has no position, so its word carries none; DecodeMove gives it -1 for both.
        if (move.item == 1) {
            return "i1";
        }
        if (move.item == 4) {
            return "i4:" + std::to_string(move.at) + ":" + std::to_string(move.with);
        }
        return "i" + std::to_string(move.item) + ":" + std::to_string(move.at);
    }
    throw std::invalid_argument("no such move");
}

GameLog::Move GameLog::DecodeMove(const std::string& word) {
    const std::string_view text = word;
    if (text == "u") {
        return {Move::Kind::Undo, 0, -1, 0};
    }
    if (text.size() >= 2 && text[0] == 'd') {
        const auto col = Number<std::int32_t>(text.substr(1), "a column");
        if (col < 0 || col >= Columns) {
            throw std::invalid_argument("no column " + word);
        }
        return {Move::Kind::Drop, col, -1, 0};
    }
    if (text == "i1") {
        return {Move::Kind::Item, -1, -1, 1};
    }
    // The shortest such word is "i2:0", hence four characters; the size test must come before
    // text[2] is read.
    if (text.size() >= 4 && text[0] == 'i' && text[2] == ':' && (text[1] >= '2' && text[1] <= '4')) {
        const int item = text[1] - '0';
        const std::string_view rest = text.substr(3);
        const std::size_t colon = rest.find(':');
        // Only item 4 has a second colon: "i4:12:13" leaves "12:13" and gives 12 and 13, while
        // "i4:12" and "i2:17:3" are refused. Without a colon, substr(0, npos) below takes the
        // whole rest.
        if ((item == 4) != (colon != std::string_view::npos)) {
            throw std::invalid_argument("bad item move " + word);
        }
        const auto at = Number<std::int32_t>(rest.substr(0, colon), "a position");
        const auto with = item == 4 ? Number<std::int32_t>(rest.substr(colon + 1), "a position") : -1;
        if (at < 0 || at >= Positions || (item == 4 && (with < 0 || with >= Positions))) {
            throw std::invalid_argument("no position in " + word);
        }
        return {Move::Kind::Item, at, with, item};
    }
    throw std::invalid_argument("not a move: " + word);
}

std::string GameLog::Encode(const GameLog& log) {
    std::ostringstream out;
    out << "zoodrop-game " << Version << "\nseed " << log.seed << "\ndraws " << log.draws << "\nscore ";
    char score[64];
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // double, whatever the locale.
    const auto [end, error] = std::to_chars(score, score + sizeof score, log.score);
    out << std::string_view(score, error == std::errc{} ? static_cast<std::size_t>(end - score) : 0) << "\nmoves";
    for (const Move& move : log.moves) {
        out << ' ' << EncodeMove(move);
    }
    out << '\n';
    return out.str();
}

GameLog GameLog::Decode(const std::string& text) {
    std::istringstream in(text);
    GameLog log;
    const std::string version = Expect(in, "zoodrop-game");
    if (Number<int>(version, "the version") != Version) {
        throw std::invalid_argument("game log version " + version + " is not " + std::to_string(Version));
    }
    log.seed = Number<std::uint64_t>(Expect(in, "seed"), "the seed");
    log.draws = Number<std::uint64_t>(Expect(in, "draws"), "the draws");
    const std::string score = Expect(in, "score");
    log.score = Number<double>(score, "the score");
    // from_chars also accepts "inf" and "nan", so Number lets them through.
    if (!std::isfinite(log.score)) {
        throw std::invalid_argument("the score is not finite");
    }
    std::string word;
    if (!(in >> word) || word != "moves") {
        throw std::invalid_argument("the game log has no moves line");
    }
    // Reads to the end of the text, so the moves must stay last; none at all is valid.
    while (in >> word) {
        log.moves.push_back(DecodeMove(word));
    }
    return log;
}
