#include "platform/io/FileSet.h"

#include "platform/io/Files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

FileSet::FileSet(std::string folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}

void FileSet::Replace(const std::vector<Member>& members, bool sync) const {
    Settle(sync); // an earlier replacement's files must not land over these later
    const std::string pending = PendingFolder();
    try {
        Files::CreateDirectories(pending);
        for (const Member& member : members) {
            const std::string path = pending + "/" + member.fileName;
            Files::WriteNew(path, member.bytes, sync);
            Files::RunBeforeRenameHook(path);
        }
        if (sync) {
            Files::SyncFolder(pending);
        }
        Files::RenameDurably(pending, CommittedFolder(), sync);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(pending, ignored);
        throw;
    }
    MoveIntoPlace(sync);
}

void FileSet::Settle(bool sync) const {
    std::filesystem::remove_all(PendingFolder()); // throws filesystem_error, a system_error
    const auto committed = std::filesystem::symlink_status(CommittedFolder());
    if (committed.type() == std::filesystem::file_type::not_found) {
        return;
    }
    if (committed.type() != std::filesystem::file_type::directory) {
        // A file or a link of that name was never a committed replacement: it would stop every
        // later one, and a link would bring in files from elsewhere.
        std::filesystem::remove(CommittedFolder());
        return;
    }
    MoveIntoPlace(sync);
}

std::string FileSet::PathToRead(std::string_view fileName) const {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(CommittedFolder(), error))) {
        std::string committed = CommittedFolder() + "/" + std::string(fileName);
        if (Files::Exists(committed)) {
            return committed;
        }
    }
    return folder_ + "/" + std::string(fileName);
}

void FileSet::MoveIntoPlace(bool sync) const {
    const std::string committed = CommittedFolder();
    for (const std::string& name : NamesIn(committed)) {
        const std::string from = (std::filesystem::path(committed) / name).string();
        const std::string to = (std::filesystem::path(folder_) / name).string();
        Files::RunBeforeRenameHook(from);
        Files::RenameDurably(from, to, false);
    }
    // Every move is durable before the folder that holds what is left of the set goes.
    if (sync) {
        Files::SyncFolder(folder_);
        Files::SyncFolder(committed);
    }
    Files::RunBeforeRenameHook(committed);
    Files::RemoveEmptyFolder(committed);
    if (sync) {
        Files::SyncFolder(folder_);
    }
    Files::PersistChanges();
}
