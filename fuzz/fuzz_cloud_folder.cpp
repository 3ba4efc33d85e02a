// Feeds arbitrary bytes to the readers of the files in a cloud folder, which may be synced from
// other machines: as one version of a saved game (JSON with base64 data), a leaderboard and a
// profile, and as base64 text. A file may only be refused with std::runtime_error or a JSON
// exception; what reads stays within its bounds and survives a round trip through the writer.

#include "online/CloudFolderFormat.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string_view>

namespace {

using Format = CloudFolderFormat;

template <class Read> bool Refused(Read read) {
    try {
        read();
        return false;
    } catch (const std::runtime_error&) {
    } catch (const nlohmann::json::exception&) {
    }
    return true;
}

bool IsCleanText(const std::string& text) {
    return text.size() <= Format::MaxStoredTextBytes && Format::CleanText(text, Format::MaxStoredTextBytes) == text;
}

void CheckVersion(std::span<const std::uint8_t> bytes) {
    Format::SavedVersion version;
    if (Refused([&] { version = Format::ReadVersion(bytes); })) {
        return;
    }
    if (!IsCleanText(version.description) || version.data.size() > Format::MaxSavedGameBytes) {
        std::abort();
    }
    // Outside the catch: what was read must write and read back unchanged.
    const std::string written = Format::WriteVersion(version);
    const auto again =
        Format::ReadVersion(std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    if (again.description != version.description || again.playedTimeMs != version.playedTimeMs ||
        again.savedAtMs != version.savedAtMs || again.data != version.data) {
        std::abort();
    }
}

void CheckLeaderboard(std::span<const std::uint8_t> bytes) {
    Format::Leaderboard board;
    if (Refused([&] { board = Format::ReadLeaderboard(bytes); })) {
        return;
    }
    if (board.entries.size() > Format::MaxLeaderboardEntries) {
        std::abort();
    }
    for (std::size_t i = 0; i < board.entries.size(); ++i) {
        const auto& entry = board.entries[i];
        if (entry.rank != static_cast<int>(i + 1) || !IsCleanText(entry.userName) || entry.userId.empty()) {
            std::abort();
        }
        if (i > 0 && board.entries[i - 1].value < entry.value) {
            std::abort();
        }
    }
}

void CheckBase64(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::uint8_t> decoded;
    if (!Refused([&] { decoded = Format::Base64Decode(text); })) {
        if (decoded.size() > text.size() / 4 * 3 || Format::Base64Decode(Format::Base64Encode(decoded)) != decoded) {
            std::abort();
        }
    }
    if (Format::Base64Decode(Format::Base64Encode(bytes)) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckVersion(bytes);
    CheckLeaderboard(bytes);
    Refused([&] { Format::CheckProfile(bytes); });
    CheckBase64(bytes);
    return 0;
}
