#pragma once
// The best score of each day's daily game, kept in a small text file of its own beside the save
// files ("ZooDropDaily.txt"), replaced atomically on every new best:
//
//   zoodrop-daily 1
//   2027-01-03 1234
//
// one line a day (the UTC date, then the best score as a whole number), oldest first. A file
// that cannot be read counts as empty (one error-log line) and is replaced by the next best.

#include <cstdint>
#include <map>
#include <string>

class DailyBest {
public:
    static constexpr const char* FileName = "/ZooDropDaily.txt";
    // Days kept; older ones are dropped when a new best is written.
    static constexpr std::size_t DaysKept = 400;

    explicit DailyBest(std::string dataFolder) : path_(std::move(dataFolder) + FileName) {}

    // The best score of `date` ("yyyy-mm-dd"); 0 when none is stored.
    std::int64_t BestOf(const std::string& date) const;
    // Keeps `score` as the best of `date` when it beats the stored one; true when it did. A
    // failed write throws (the old file stays).
    bool Record(const std::string& date, std::int64_t score) const;

    // Parses the file's text; throws std::invalid_argument on anything but the format above.
    static std::map<std::string, std::int64_t> Decode(const std::string& text);
    static std::string Encode(const std::map<std::string, std::int64_t>& days);

private:
    std::map<std::string, std::int64_t> ReadDays() const;

    std::string path_;
};
