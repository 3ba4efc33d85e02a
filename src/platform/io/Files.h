#pragma once
// Small file helpers for the save files, the error log and the tools. Every failure throws
// std::system_error carrying the OS message (or std::runtime_error), never undefined behaviour,
// so guarded routines can log one line and carry on.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Files {
public:
    // True when a file (or directory) of that name exists; false for a missing or unreachable path.
    static bool Exists(const std::string& path);
    // True when something of that name exists, false when nothing does; any other failure to
    // look (a symlink loop, no permission, a file where a folder should be) throws: for a reader
    // that is a failed read, not a missing file.
    static bool ExistsOrThrow(const std::string& path);

    // Length in bytes of a regular file; throws when it is missing or not a regular file.
    static std::uintmax_t Length(const std::string& path);

    // The whole file as bytes.
    static std::vector<std::uint8_t> ReadAll(const std::string& path);
    // The whole regular file, when it holds at most `maxBytes`; throws std::length_error once the
    // reading passes that, whatever size the file claims (a file from outside that grows while it
    // is read, or a /proc file that claims 0 bytes, is never held whole). A folder, pipe or device
    // throws at once, without blocking.
    static std::vector<std::uint8_t> ReadAll(const std::string& path, std::size_t maxBytes);

    // Replaces `path` with `bytes` so that a crash, power cut or full disk leaves either the old
    // file or the new one, never a half file: writes a temporary file in the same folder, flushes
    // it, syncs it when `sync` is true (tests and benchmarks may skip the sync), and renames it over
    // `path`. On failure the temporary file is removed, the old file is kept, and it throws.
    static void WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes, bool sync = true);
    // The same for a file only its owner may read (mode 0600 from its creation on): secrets.
    static void WritePrivateAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

    // Creates `path`, which must not exist yet, with `bytes`, synced when `sync` is true; for a file
    // that becomes visible to readers only through a later rename of its folder (FileSet). On
    // failure the partial file is removed and it throws.
    static void WriteNew(const std::string& path, std::span<const std::uint8_t> bytes, bool sync);

    // Syncs a folder, so that the renames and removals inside it survive a power cut. Best
    // effort: some file systems cannot sync a folder.
    static void SyncFolder(const std::string& folder);

    // Removes an empty folder; nothing when it is missing; throws when it cannot be removed.
    static void RemoveEmptyFolder(const std::string& path);

    // In the browser, asks for the write-back of what changed so far to the page's storage
    // (WriteAtomically, Remove and AppendText ask by themselves); nothing elsewhere.
    static void PersistChanges();

    // Removes the temporary files that WriteAtomically left in `folder` when a process died
    // between writing and renaming (a crash, a power cut). Temporary files of processes that
    // still run are kept: they may be about to be renamed. Best effort: what cannot be read or
    // removed stays. Returns how many were removed.
    static std::size_t RemoveAbandonedTemporaries(const std::string& folder);

    // Renames a file or folder over `to` (an empty folder or a file of that name is replaced), then,
    // when `sync` is true, syncs the folder that holds `to` so that the rename survives a power cut.
    static void RenameDurably(const std::string& from, const std::string& to, bool sync);

    // Removes the file if it exists; throws only when an existing file cannot be removed.
    static void Remove(const std::string& path);

    // Creates the directory and its missing parents; nothing when it already exists.
    static void CreateDirectories(const std::string& path);

    // Appends text to the file (created when missing), then flushes and closes it; for the error log.
    static void AppendText(const std::string& path, const std::string& text);

    // Test seam: when set, WriteAtomically calls it after the temporary file is complete and
    // before the rename, with the temporary file's path; a throw from it aborts the replacement.
    // FileSet calls it before each step of a replacement too, with the path it is about to change.
    using BeforeRenameHook = void (*)(const std::string& tempPath);
    static void SetBeforeRenameHookForTests(BeforeRenameHook hook);
    static void RunBeforeRenameHook(const std::string& path);

private:
    static void ReplaceWith(const std::string& path, std::span<const std::uint8_t> bytes, bool sync, unsigned mode);
};
