/*
 * Stores one best score per date by rewriting the whole file. Record reads all days through
 * ReadDays, changes the map in memory and writes it back only when the score is a new best. Decode
 * rejects the entire text at the first bad line, and ReadDays turns that into a log line and an
 * empty map.
 */
#include "state/DailyBest.h"

#include "platform/io/Files.h"
#include "state/LogMgr.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Header = "zoodrop-daily 1";
// Far above what Encode produces from a full map: 400 lines of at most 31 bytes plus the 16-byte
// header line make 12,416 bytes.
constexpr std::size_t MaxFileBytes = std::size_t{64} * 1024;

// Checks the shape only, ten characters with digits around two dashes, and not whether the month
// or day exists.
bool IsDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    return true;
}

} // namespace

std::map<std::string, std::int64_t> DailyBest::Decode(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != Header) {
        throw std::invalid_argument("not a daily best file (no \"zoodrop-daily 1\" line)");
    }
    std::map<std::string, std::int64_t> days;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        const std::size_t blank = line.find(' ');
        // Without a blank, the whole line becomes the date and the number stays empty, which
        // from_chars reports as an error. The test on `end` refuses trailing characters, as in
        // "12x".
        const std::string_view date = std::string_view(line).substr(0, blank);
        const std::string_view number = blank == std::string::npos ? "" : std::string_view(line).substr(blank + 1);
        std::int64_t score = -1;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), score);
        if (!IsDate(date) || error != std::errc{} || end != number.data() + number.size() || score < 0) {
            throw std::invalid_argument("a daily best line that is no date and score: " + line);
        }
        // If a date appears twice, the later line wins.
        days[std::string(date)] = score;
    }
    return days;
}

std::string DailyBest::Encode(const std::map<std::string, std::int64_t>& days) {
    std::string text = std::string(Header) + "\n";
    for (const auto& [date, score] : days) {
        text += date + " " + std::to_string(score) + "\n";
    }
    return text;
}

std::map<std::string, std::int64_t> DailyBest::ReadDays() const {
    try {
        if (!Files::ExistsOrThrow(path_)) {
            return {};
        }
        const std::vector<std::uint8_t> bytes = Files::ReadAll(path_, MaxFileBytes);
        return Decode(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& e) {
        LogMgr::Write(std::string("DailyBest::Read=") + e.what(), true, 1);
        return {};
    }
}

std::int64_t DailyBest::BestOf(const std::string& date) const {
    const auto days = ReadDays();
    const auto found = days.find(date);
    return found == days.end() ? 0 : found->second;
}

bool DailyBest::Record(const std::string& date, std::int64_t score) const {
    auto days = ReadDays();
    // A date not yet stored enters the map with 0, so a first score of 0 or less returns false and
    // writes nothing.
    std::int64_t& best = days[date];
    if (score <= best) {
        return false;
    }
    best = score;
    // The map sorts its keys as text, which for yyyy-mm-dd is also date order, so begin() is the
    // oldest day.
    while (days.size() > DaysKept) {
        days.erase(days.begin());
    }
    const std::string text = Encode(days);
    Files::WriteAtomically(path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return true;
}
