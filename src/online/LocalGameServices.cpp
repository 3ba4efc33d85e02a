/*
 * Keeps a player's sign-in profile, leaderboards and saved games as files in one cloud folder, so
 * devices that share the folder share the data. Each call does its file work at once and hands the
 * outcome to Post, which carries the callback. Authenticate comes first, since without it scores
 * come back empty and saves are refused. A saved game is a folder with one version file per
 * device: opening picks a winner and stores it under a token, reading serves that stored copy, and
 * committing writes this device's file, then removes the other versions seen at the open.
 */
#include "online/LocalGameServices.h"

#include "platform/engine/Engine.h"
#include "platform/io/Files.h"
#include "state/LogMgr.h"

#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr std::size_t MaxNameBytes = 100;

// Wall-clock time, because the stamp goes into version files and is compared with stamps from
// other devices there.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Saved-game names and leaderboard ids become file names: a short, plain alphabet only.
bool IsPlainName(const std::string& name) {
    // A leading dot is refused, which rules out "." and ".." as well as hidden files. With '/'
    // outside the alphabet below, a name can't step out of the folder it is joined to.
    if (name.empty() || name.size() > MaxNameBytes || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

// Checks the size before reading, so an oversized file is refused without being loaded. A missing
// file is an error here too, so callers that allow one test for it first.
std::vector<std::uint8_t> ReadBounded(const std::string& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) {
        throw std::system_error(error, "cannot read " + path);
    }
    if (size > maxBytes) {
        throw std::runtime_error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    return Files::ReadAll(path, static_cast<std::size_t>(maxBytes)); // throws if it grew past the limit
}

std::string InDirectory(const std::string& directory, const std::string& file) {
    std::string path = directory;
    path += '/';
    path += file;
    return path;
}

void WriteText(const std::string& path, const std::string& text) {
    Files::WriteAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Indents with one tab per level. dump throws when a string is not valid UTF-8, so callers must be
// ready for an exception before anything is written.
void WriteJson(const std::string& path, const json& value) { WriteText(path, value.dump(1, '\t')); }

std::string HostName() {
    std::array<char, 256> buffer{};
    // One byte less than the buffer is offered, so the last zero survives even when a long host
    // name is cut without a terminator.
    if (::gethostname(buffer.data(), buffer.size() - 1) != 0 || buffer[0] == '\0') {
        return "device";
    }
    return std::string(buffer.data());
}

} // namespace

// The order matters: the name is cleaned and given its fallback first, and only then turned into
// the id. playerId_ names the player's folder and leaderboard entry, so another player name means
// another folder and entry. deviceId_ names this device's version file, so devices sharing a
// player need different device names to keep separate versions.
LocalGameServices::LocalGameServices(Settings settings) : settings_(std::move(settings)) {
    if (settings_.cloudDirectory.empty()) {
        throw std::invalid_argument("LocalGameServices needs a cloud folder");
    }
    std::string player = CloudFolderFormat::CleanText(settings_.playerName, MaxPlayerNameBytes);
    settings_.playerName = player.empty() ? OperatingSystemPlayerName() : player;
    playerId_ = SafeId(settings_.playerName);
    deviceId_ = SafeId(settings_.deviceName.empty() ? HostName() : settings_.deviceName);
    lastLeaderboardId_ = settings_.leaderboardId;
}

std::string LocalGameServices::DefaultCloudDirectory(const std::string& appDataDirectory) {
    return appDataDirectory + "/Cloud";
}

// Tries USER first, then the password database, and takes the first name that is not empty after
// cleaning. A user id without an entry returns 0 but leaves `found` null, hence both tests. Any
// failure ends in "Player".
std::string LocalGameServices::OperatingSystemPlayerName() {
    if (const char* user = std::getenv("USER"); user != nullptr) {
        std::string name = CloudFolderFormat::CleanText(user, MaxPlayerNameBytes);
        if (!name.empty()) {
            return name;
        }
    }
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        std::string name = CloudFolderFormat::CleanText(found->pw_name, MaxPlayerNameBytes);
        if (!name.empty()) {
            return name;
        }
    }
    return "Player";
}

// Turns any name into one usable as a file name by writing every byte outside letters, digits, '_'
// and '-' as '%' and two hex digits: "Ann B" becomes "Ann%20B". '%' itself becomes "%25", so two
// different non-empty names never get the same id. Dots are encoded as well, so ".." can't appear.
std::string LocalGameServices::SafeId(const std::string& name) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string id;
    for (char c : name) {
        // A plain char may be negative, and shifting it would give an index outside Hex.
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            id.push_back(c);
        } else {
            id.push_back('%');
            id.push_back(Hex[byte >> 4]);
            id.push_back(Hex[byte & 15]);
        }
    }
    return id.empty() ? "Player" : id;
}

// Only the saved-games switch is taken from the configuration; opening a saved game throws while
// it is off.
void LocalGameServices::Configure(const Configuration& configuration) {
    savedGamesEnabled_ = configuration.savedGamesEnabled;
}

void LocalGameServices::Initialize(bool debugLog) {
    initialized_ = true;
    debugLog_ = debugLog;
}

void LocalGameServices::Activate() { active_ = true; }

GameServicesClient::LocalPlayer LocalGameServices::GetLocalPlayer() const {
    if (!authenticated_) {
        return {};
    }
    return LocalPlayer{settings_.playerName, playerId_, true};
}

void LocalGameServices::Debug(const std::string& line) const {
    if (debugLog_) {
        if (Engine* engine = Engine::CurrentOrNull()) {
            engine->DebugOutput("LocalGameServices: " + line);
        }
    }
}

void LocalGameServices::Log(const std::string& line) const {
    if (settings_.log) {
        settings_.log(line);
    } else {
        LogMgr::Write(line, true, 1);
    }
}

std::string LocalGameServices::PlayerDirectory() const { return settings_.cloudDirectory + "/players/" + playerId_; }

std::string LocalGameServices::SavesDirectory(const std::string& name) const {
    return PlayerDirectory() + "/saves/" + name;
}

std::string LocalGameServices::LeaderboardFile(const std::string& leaderboardId) const {
    return settings_.cloudDirectory + "/leaderboards/" + leaderboardId + ".json";
}

// Makes sure the player's folder and profile exist. A readable profile is left untouched; one that
// is missing or fails its check is written anew from the settings. Failures to create or write are
// thrown on to Authenticate.
void LocalGameServices::SignIn() {
    Files::CreateDirectories(PlayerDirectory());
    const std::string profile = PlayerDirectory() + "/profile.json";
    if (Files::Exists(profile)) {
        try {
            CloudFolderFormat::CheckProfile(ReadBounded(profile, MaxProfileBytes));
            return;
        } catch (const std::exception& e) {
            Log("LocalGameServices::SignIn Error=damaged profile " + profile + ": " + e.what());
        }
    }
    WriteJson(profile, json{{"name", settings_.playerName}});
}

void LocalGameServices::Authenticate(AuthenticateCallback callback) {
    std::string error;
    try {
        SignIn();
        authenticated_ = true;
    } catch (const std::exception& e) {
        error = e.what();
        Log("LocalGameServices::Authenticate Error=" + error);
    }
    const bool success = authenticated_;
    Debug(success ? "signed in as " + settings_.playerName : "sign-in failed: " + error);
    Post([callback = std::move(callback), success, error] {
        if (callback) {
            callback(success, error);
        }
    });
}

// Wraps the callback for Authenticate and drops the error text, so both ways of signing in share
// one path.
void LocalGameServices::AuthenticateSimple(SimpleAuthenticateCallback callback) {
    Authenticate([callback = std::move(callback)](bool success, const std::string&) {
        if (callback) {
            callback(success);
        }
    });
}

// Throws on a bad id or an unreadable file, while a leaderboard without a file is simply empty.
// Single unusable entries are logged and left out. Nothing in this class sorts the entries, so
// callers get them in the order CloudFolderFormat gives.
std::vector<GameServicesClient::ScoreEntry> LocalGameServices::ReadLeaderboard(const std::string& leaderboardId) {
    if (!IsPlainName(leaderboardId)) {
        throw std::invalid_argument("bad leaderboard id \"" +
                                    CloudFolderFormat::CleanText(leaderboardId, MaxNameBytes) + "\"");
    }
    const std::string path = LeaderboardFile(leaderboardId);
    if (!Files::Exists(path)) {
        return {};
    }
    CloudFolderFormat::Leaderboard board = CloudFolderFormat::ReadLeaderboard(ReadBounded(path, MaxLeaderboardBytes));
    if (board.skipped > 0) {
        Log("LocalGameServices::ReadLeaderboard Error=" + std::to_string(board.skipped) + " unusable entries in " +
            path);
    }
    // The move is needed because returning a member of a local object would otherwise copy the
    // whole list.
    return std::move(board.entries);
}

// The callback gets no error: signed out, a bad id and a damaged file all arrive as an empty list,
// the last two with a log line.
void LocalGameServices::LoadScores(const std::string& leaderboardId, ScoresCallback callback) {
    std::vector<ScoreEntry> entries;
    if (authenticated_) {
        lastLeaderboardId_ = leaderboardId;
        try {
            entries = ReadLeaderboard(leaderboardId);
        } catch (const std::exception& e) {
            Log(std::string("LocalGameServices::LoadScores Error=") + e.what());
        }
    }
    Post([callback = std::move(callback), entries = std::move(entries)] {
        if (callback) {
            callback(entries);
        }
    });
}

// Reads the whole board, changes this player's entry and writes everything back. Entries that
// ReadLeaderboard skipped are therefore gone from the file after the next report.
void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback callback) {
    bool success = false;
    if (authenticated_) {
        lastLeaderboardId_ = leaderboardId;
        try {
            // Checked here although ReadLeaderboard checks it too: its exception would land in the
            // inner catch, which would take the bad id for a damaged file, rename that path and go
            // on to write to it.
            if (!IsPlainName(leaderboardId)) {
                throw std::invalid_argument("bad leaderboard id");
            }
            const std::string path = LeaderboardFile(leaderboardId);
            json board = json::object();
            try {
                for (const ScoreEntry& entry : ReadLeaderboard(leaderboardId)) {
                    board[entry.userId] = {{"name", entry.userName}, {"score", entry.value}};
                }
            } catch (const std::exception& e) {
                // Keep the damaged file for a person to look at, and start a fresh board.
                Log(std::string("LocalGameServices::ReportScore Error=") + e.what() + "; kept as " + path + ".bad");
                std::error_code ignored;
                fs::rename(path, path + ".bad", ignored);
            }
            // contains must come first, since operator[] would insert a null entry for an absent
            // player and get would throw on it. With 500 stored, reporting 400 or 500 keeps 500
            // and reporting 600 replaces it.
            const bool better = !board.contains(playerId_) || board[playerId_]["score"].get<std::int64_t>() < score;
            if (better) {
                board[playerId_] = {{"name", settings_.playerName}, {"score", score}};
            } else {
                // A score that isn't better still refreshes the name shown on the board and counts
                // as a successful report.
                board[playerId_]["name"] = settings_.playerName;
            }
            Files::CreateDirectories(settings_.cloudDirectory + "/leaderboards");
            WriteJson(path, board);
            success = true;
        } catch (const std::exception& e) {
            Log(std::string("LocalGameServices::ReportScore Error=") + e.what());
        }
    }
    Post([callback = std::move(callback), success] {
        if (callback) {
            callback(success);
        }
    });
}

// Does nothing before Activate and sign-in, or without an engine. It shows the leaderboard last
// loaded or reported to, at first the one from the settings; if that can't be read, the screen
// still opens with an empty board.
void LocalGameServices::ShowLeaderboardUI() {
    Engine* engine = Engine::CurrentOrNull();
    if (!active_ || !authenticated_ || engine == nullptr) {
        return;
    }
    std::vector<ScoreEntry> entries;
    if (!lastLeaderboardId_.empty()) {
        try {
            entries = ReadLeaderboard(lastLeaderboardId_);
        } catch (const std::exception& e) {
            Log(std::string("LocalGameServices::ShowLeaderboardUI Error=") + e.what());
        }
    }
    if (settings_.showLeaderboard) {
        const std::string& language =
            DisplayLanguage().empty() ? engine->Environment().PreferredLanguage() : DisplayLanguage();
        LeaderboardView view;
        view.playerId = playerId_;
        view.korean = language == "ko";
        LeaderboardView::Board board;
        // The player's own entry has to be copied before the list is moved into board.top below.
        for (const ScoreEntry& entry : entries) {
            if (entry.userId == playerId_) {
                board.mine = entry;
                break;
            }
        }
        board.top = std::move(entries);
        view.boards.push_back(std::move(board));
        settings_.showLeaderboard(*engine, view);
    }
}

void LocalGameServices::RequirePlainFolders(const std::string& directory) const {
    // Each folder from the cloud folder down to `directory`: the cloud folder itself may be a
    // link (to a synced folder), nothing below it may, so that no save lands outside it.
    const fs::path root(settings_.cloudDirectory);
    // For a save the parts are "players", the player id, "saves" and the game's name. Each is
    // appended before it is looked at, so the root itself is never tested.
    const fs::path relative = fs::path(directory).lexically_relative(root);
    fs::path at = root;
    for (const fs::path& part : relative) {
        at /= part;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(at, error);
        // Tested before `error`, because a missing path may set the error code too. Nothing can
        // exist below a missing folder, so the rest needs no check.
        if (status.type() == fs::file_type::not_found) {
            return;
        }
        if (error) {
            throw std::system_error(error, "cannot look at " + at.string());
        }
        if (fs::is_symlink(status) || !fs::is_directory(status)) {
            throw std::runtime_error(at.string() + " is not a plain folder");
        }
    }
}

// Returns the readable versions in file-name order. An empty result means the game was never saved
// or its folder holds no version files; when there are some but none is usable it throws, so
// damage isn't mistaken for a new game. Skipped files are not in the result, so a commit does not
// remove them as resolved versions.
std::vector<LocalGameServices::Version> LocalGameServices::ReadVersions(const std::string& name) {
    std::vector<Version> versions;
    const std::string directory = SavesDirectory(name);
    RequirePlainFolders(directory);
    std::error_code error;
    if (fs::symlink_status(directory, error).type() == fs::file_type::not_found) {
        return versions; // never saved
    }
    std::vector<std::string> files;
    std::size_t unusable = 0;
    // Both opening and stepping report through `error`, which also ends the loop. It is checked
    // afterwards, so a listing that broke off throws instead of passing as complete.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() != ".json") {
            continue;
        }
        std::error_code kind;
        if (it->symlink_status(kind).type() == fs::file_type::regular) {
            files.push_back(path.filename().string());
        } else {
            // A link, a folder, a pipe or a device: never read (a pipe would block, a device not end).
            Log("LocalGameServices::ReadVersions Error=skipped " + path.string() + ": not a plain file");
            ++unusable;
        }
    }
    if (error) {
        throw std::system_error(error, "cannot list " + directory);
    }
    // Directory order is unspecified; sorting makes the same files survive the cut below on each
    // run.
    std::sort(files.begin(), files.end());
    if (files.size() > MaxVersionsPerGame) {
        Log("LocalGameServices::ReadVersions Error=" + std::to_string(files.size()) + " versions in " + directory +
            ", only the first " + std::to_string(MaxVersionsPerGame) + " are read");
        files.resize(MaxVersionsPerGame);
    }
    for (const std::string& file : files) {
        const std::string path = InDirectory(directory, file);
        try {
            Version version;
            // Fills only the part of the version that is stored in the file. The file name is not
            // in there and is added below, once the data has passed.
            static_cast<CloudFolderFormat::SavedVersion&>(version) =
                CloudFolderFormat::ReadVersion(ReadBounded(path, MaxVersionFileBytes));
            if (version.data.empty()) {
                throw std::runtime_error("it holds no data"); // a commit always sends some
            }
            version.fileName = file;
            versions.push_back(std::move(version));
        } catch (const std::exception& e) {
            Log("LocalGameServices::ReadVersions Error=skipped " + path + ": " + e.what());
            ++unusable;
        }
    }
    // Versions there but none readable: the saved game is damaged, not new.
    if (versions.empty() && unusable > 0) {
        throw std::runtime_error("no readable version of " + name + " (" + std::to_string(unusable) + " unusable)");
    }
    return versions;
}

// Reads all versions of the game, lets `resolution` choose one and keeps it under a new token for
// the later read and commit. Calling it before Initialize, or with saved games off, throws to the
// caller; other failures reach the callback as a status.
void LocalGameServices::OpenWithAutomaticConflictResolution(const std::string& name, DataSource,
                                                            ConflictResolution resolution, OpenCallback callback) {
    if (!initialized_ || !savedGamesEnabled_) {
        throw std::logic_error("saved games are not enabled in the client's configuration");
    }
    // Moves the callback out of the parameter, so it may run only once per call; that is why each
    // early answer is followed by a return.
    auto answer = [this, &callback](SavedGameStatus status, SavedGame game) {
        Post([callback = std::move(callback), status, game = std::move(game)] {
            if (callback) {
                callback(status, game);
            }
        });
    };
    if (!authenticated_) {
        answer(SavedGameStatus::AuthenticationError, SavedGame{name, {}, {}, 0});
        return;
    }
    if (!IsPlainName(name)) {
        answer(SavedGameStatus::BadInputError, SavedGame{});
        return;
    }
    std::vector<Version> versions;
    try {
        versions = ReadVersions(name);
    } catch (const std::exception& e) {
        Log(std::string("LocalGameServices::OpenWithAutomaticConflictResolution Error=") + e.what());
        answer(SavedGameStatus::InternalError, SavedGame{name, {}, {}, 0});
        return;
    }
    OpenGame open;
    open.name = name;
    const std::string ownFile = deviceId_ + ".json";
    // True when `a` should win over `b`. Take A with 900 s played, saved at 10, and B with 600 s,
    // saved at 20: longest playtime picks A, most recently saved picks B. UseOriginal prefers this
    // device's own file, then the oldest save. Equal playtimes fall through to the newest save,
    // and the file name settles the remaining ties, so the choice is always definite.
    auto better = [resolution, &ownFile](const Version& a, const Version& b) {
        switch (resolution) {
        case ConflictResolution::UseLongestPlaytime:
            if (a.playedTimeMs != b.playedTimeMs) {
                return a.playedTimeMs > b.playedTimeMs;
            }
            break;
        case ConflictResolution::UseMostRecentlySaved:
            break;
        case ConflictResolution::UseOriginal:
            if ((a.fileName == ownFile) != (b.fileName == ownFile)) {
                return a.fileName == ownFile;
            }
            if (a.savedAtMs != b.savedAtMs) {
                return a.savedAtMs < b.savedAtMs;
            }
            return a.fileName < b.fileName;
        }
        if (a.savedAtMs != b.savedAtMs) {
            return a.savedAtMs > b.savedAtMs;
        }
        return a.fileName < b.fileName;
    };
    // The names must be collected before the winner is moved out of the list, which would take its
    // file name along.
    for (Version& version : versions) {
        open.resolvedFiles.push_back(version.fileName);
    }
    // With no versions the open still succeeds, and ReadBinaryData then hands out empty data: that
    // is how a new game looks to the caller.
    if (!versions.empty()) {
        open.chosen = std::move(*std::min_element(versions.begin(), versions.end(), better));
    }
    // Bounds the memory held by handles that are never closed. A dropped handle is no longer
    // found, so reading or committing with it answers BadInputError.
    if (openGames_.size() >= 256) {
        openGames_.erase(openGames_.begin()); // the oldest handle; the game opens one at a time
    }
    const std::int64_t token = nextToken_++;
    // Built before `open` is moved into the map, because it copies the description and the
    // playtime from it.
    SavedGame game{name, open.chosen.description, std::chrono::milliseconds(open.chosen.playedTimeMs), token};
    openGames_.emplace(token, std::move(open));
    answer(SavedGameStatus::Success, std::move(game));
}

// The name must match as well as the token, so an altered handle finds nothing. The pointer leads
// into openGames_ and must not be kept past a later open, which may erase the entry.
const LocalGameServices::OpenGame* LocalGameServices::FindOpen(const SavedGame& game) const {
    auto it = openGames_.find(game.token);
    if (it == openGames_.end() || it->second.name != game.name) {
        return nullptr;
    }
    return &it->second;
}

// Saves the data as this device's version and makes it the handle's chosen one. A failed write
// leaves the handle and the other versions as they were, so the caller can commit again with the
// same game.
void LocalGameServices::CommitUpdate(const SavedGame& game, const MetadataUpdate& update,
                                     std::vector<std::uint8_t> data, CommitCallback callback) {
    auto answer = [this, &callback](SavedGameStatus status, SavedGame result) {
        Post([callback = std::move(callback), status, result = std::move(result)] {
            if (callback) {
                callback(status, result);
            }
        });
    };
    const OpenGame* found = FindOpen(game);
    if (found == nullptr || data.size() > MaxSavedGameBytes) {
        answer(SavedGameStatus::BadInputError, game);
        return;
    }
    if (!authenticated_) {
        answer(SavedGameStatus::AuthenticationError, game);
        return;
    }
    OpenGame& open = openGames_.at(game.token);
    Version version;
    version.fileName = deviceId_ + ".json";
    // Fields the update leaves out keep the values of the chosen version, so a commit with data
    // alone doesn't lose the description or the playtime.
    version.description = CloudFolderFormat::CleanText(update.description.value_or(open.chosen.description),
                                                       CloudFolderFormat::MaxStoredTextBytes);
    version.playedTimeMs = update.playedTime ? update.playedTime->count() : open.chosen.playedTimeMs;
    version.savedAtMs = NowMs();
    version.data = std::move(data);
    const std::string directory = SavesDirectory(open.name);
    try {
        // Runs before the folders are created, so that none are made through a link.
        RequirePlainFolders(directory);
        Files::CreateDirectories(directory);
        WriteText(InDirectory(directory, version.fileName), CloudFolderFormat::WriteVersion(version));
    } catch (const std::exception& e) {
        Log(std::string("LocalGameServices::CommitUpdate Error=") + e.what());
        answer(SavedGameStatus::InternalError, game);
        return;
    }
    // Old versions go only after the new one is written, so a failed write loses nothing. If
    // A.json and B.json were open on device B, B.json is rewritten and A.json removed. A file name
    // that appeared since the open is not in the list and stays for the next open to resolve. A
    // failed removal is only logged and doesn't fail the commit.
    for (const std::string& file : open.resolvedFiles) {
        if (file != version.fileName) {
            std::error_code error;
            fs::remove(InDirectory(directory, file), error);
            if (error) {
                Log("LocalGameServices::CommitUpdate Error=cannot remove " + file + ": " + error.message());
            }
        }
    }
    // A further commit with this handle then has only its own file to replace.
    open.resolvedFiles = {version.fileName};
    // Taken from `version` before the move below. It carries the same token, so the returned game
    // stays usable for reading and committing.
    SavedGame result{open.name, version.description, std::chrono::milliseconds(version.playedTimeMs), game.token};
    open.chosen = std::move(version);
    answer(SavedGameStatus::Success, std::move(result));
}

// Touches no file: it returns the data chosen at the open or stored by the last commit through
// this handle, even if the folder has changed since.
void LocalGameServices::ReadBinaryData(const SavedGame& game, ReadCallback callback) {
    SavedGameStatus status = SavedGameStatus::Success;
    std::vector<std::uint8_t> data;
    if (const OpenGame* open = FindOpen(game); open == nullptr) {
        status = SavedGameStatus::BadInputError;
    } else if (!authenticated_) {
        status = SavedGameStatus::AuthenticationError;
    } else {
        data = open->chosen.data;
    }
    Post([callback = std::move(callback), status, data = std::move(data)] {
        if (callback) {
            callback(status, data);
        }
    });
}
