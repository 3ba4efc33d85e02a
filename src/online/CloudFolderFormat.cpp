/*
 * Turns the bytes of cloud folder files into checked values, and saved versions back into text.
 * Reading starts in ParseJson, which limits nesting; IntegerMember and TextMember then fetch
 * members and check their types. A saved version is refused whole on the first bad member, while a
 * leaderboard drops bad entries one at a time and counts them. The functions share no changing
 * state, so calls may come in any order.
 */
#include "online/CloudFolderFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

using json = nlohmann::json;

namespace {

// A missing key throws from at(), while a fraction such as 1.5 or a quoted "12" reaches the throw
// at the end.
std::int64_t IntegerMember(const json& object, const char* key) {
    const json& value = object.at(key);
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max()) {
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    throw std::runtime_error(std::string(key) + " is not a 64-bit integer");
}

std::string TextMember(const json& object, const char* key) {
    const json& value = object.at(key);
    if (!value.is_string()) {
        throw std::runtime_error(std::string(key) + " is not text");
    }
    // Long text is shortened here, not refused.
    return CloudFolderFormat::CleanText(value.get<std::string>(), CloudFolderFormat::MaxStoredTextBytes);
}

constexpr std::array<char, 64> Base64Alphabet = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
    'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
    's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};

// The inverse of the alphabet table: 'a' gives 26, '0' gives 52. The padding sign has no value and
// gives -1 like other foreign characters, so Base64Decode must deal with it before asking.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

json ParseJson(std::span<const std::uint8_t> bytes) {
    return json::parse(bytes.begin(), bytes.end(), [](int depth, json::parse_event_t, json&) {
        // The callback runs during the parse, so the throw stops a deep document at once instead
        // of after it has been built in memory.
        if (depth > CloudFolderFormat::MaxJsonDepth) {
            throw std::runtime_error("JSON nested too deeply");
        }
        return true;
    });
}

} // namespace

CloudFolderFormat::SavedVersion CloudFolderFormat::ReadVersion(std::span<const std::uint8_t> bytes) {
    const json stored = ParseJson(bytes);
    if (!stored.is_object()) {
        throw std::runtime_error("not an object");
    }
    SavedVersion version;
    version.description = TextMember(stored, "description");
    version.playedTimeMs = IntegerMember(stored, "playedTimeMs");
    version.savedAtMs = IntegerMember(stored, "savedAtMs");
    const json& data = stored.at("data");
    if (!data.is_string()) {
        throw std::runtime_error("data is not text");
    }
    version.data = Base64Decode(data.get_ref<const std::string&>());
    // The limit is inclusive and counts decoded bytes; 1,048,576 bytes of data arrive as 1,398,104
    // base64 characters.
    if (version.data.size() > MaxSavedGameBytes) {
        throw std::runtime_error("data larger than " + std::to_string(MaxSavedGameBytes) + " bytes");
    }
    return version;
}

std::string CloudFolderFormat::WriteVersion(const SavedVersion& version) {
    // The description must be valid UTF-8, as dump throws on anything else. The data needs no such
    // care, because base64 is plain ASCII.
    const json stored{{"description", version.description},
                      {"playedTimeMs", version.playedTimeMs},
                      {"savedAtMs", version.savedAtMs},
                      {"data", Base64Encode(version.data)}};
    return stored.dump(1, '\t'); // the layout of every file the client writes
}

CloudFolderFormat::Leaderboard CloudFolderFormat::ReadLeaderboard(std::span<const std::uint8_t> bytes) {
    const json board = ParseJson(bytes);
    if (!board.is_object()) {
        throw std::runtime_error("the leaderboard does not hold an object");
    }
    Leaderboard result;
    for (const auto& [id, entry] : board.items()) {
        // Only usable entries count towards the cap. It applies before the sort, in the parsed
        // object's key order, so it goes by player id and not by score.
        if (result.entries.size() >= MaxLeaderboardEntries) {
            ++result.skipped;
            continue;
        }
        try {
            if (!entry.is_object() || id.empty() || id.size() > 3 * MaxPlayerNameBytes) {
                throw std::runtime_error("not an entry");
            }
            GameServicesClient::ScoreEntry score;
            score.userId = id;
            score.userName = TextMember(entry, "name");
            score.value = IntegerMember(entry, "score");
            score.formattedValue = std::to_string(score.value);
            result.entries.push_back(std::move(score));
        } catch (const std::exception&) {
            ++result.skipped;
        }
    }
    std::sort(result.entries.begin(), result.entries.end(), [](const auto& a, const auto& b) {
        // Equal scores fall back to the lower id, which makes the order repeatable. Scores 500,
        // 500 and 300 get ranks 1, 2 and 3: ties do not share a rank.
        return a.value != b.value ? a.value > b.value : a.userId < b.userId;
    });
    for (std::size_t i = 0; i < result.entries.size(); ++i) {
        result.entries[i].rank = static_cast<int>(i + 1);
    }
    return result;
}

void CloudFolderFormat::CheckProfile(std::span<const std::uint8_t> bytes) {
    const json stored = ParseJson(bytes);
    if (!stored.is_object() || !stored.contains("name") || !stored.at("name").is_string()) {
        throw std::runtime_error("no name in it");
    }
}

std::string CloudFolderFormat::Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t b0 = bytes[i];
        // Missing bytes of the last group count as zero and their characters become '='. The
        // single byte 0x4D gives group 0x4D0000, written as TQ==.
        const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t group = (b0 << 16) | (b1 << 8) | b2;
        out.push_back(Base64Alphabet[(group >> 18) & 63]);
        out.push_back(Base64Alphabet[(group >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? Base64Alphabet[(group >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? Base64Alphabet[group & 63] : '=');
    }
    return out;
}

std::vector<std::uint8_t> CloudFolderFormat::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw std::runtime_error("data is not base64");
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is recognised only at the end of the last group: TQ== has 2, TWE= has 1. An '='
        // elsewhere goes through Base64Value and is refused.
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t group = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            const int value = k >= 4 - padding ? 0 : Base64Value(c);
            if (value < 0) {
                throw std::runtime_error("data is not base64");
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) {
            out.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1) {
            out.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return out;
}

std::string CloudFolderFormat::CleanText(const std::string& text, std::size_t maxBytes) {
    std::string out;
    for (char c : text) {
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed,
        // and non-ASCII text would be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            out.push_back(c);
        }
    }
    if (out.size() > maxBytes) {
        std::size_t cut = maxBytes;
        // out[cut] is the first byte to go. While it continues a character, the cut moves back:
        // "abcé" has 5 bytes, and a limit of 4 lands on the second byte of é, so 3 bytes stay.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out.resize(cut);
    }
    return out;
}
