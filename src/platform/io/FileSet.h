#pragma once
// Replaces several files of one folder together, so that a kill, a power cut or a failed write at
// any moment leaves all of them old or all of them new. Use it for files that only make sense
// together (a board and the record of the same turn); a lone file needs only
// Files::WriteAtomically.
//
// The order, with what a kill or failure between two steps leaves:
//  1. the new files go into "<folder>/<name>.new"                  (nothing changed: old files)
//  2. which is renamed "<folder>/<name>": the commit point
//  3. its files are renamed over the old ones, one by one           (the new files, some still in
//  4. and the empty folder is removed                                 the committed folder)
// A committed folder holds the newest content of every file it still holds: readers look there
// first (PathToRead), and Settle, which every later change of one of the files runs first (and the
// next start), finishes moving them. A folder "<name>.new" is an uncommitted replacement and goes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FileSet {
public:
    struct Member {
        std::string fileName; // a plain name inside the folder
        std::vector<std::uint8_t> bytes;
    };

    FileSet(std::string folder, std::string name);

    // Steps 1 to 4; throws on a failure, with the files as the steps reached left them.
    void Replace(const std::vector<Member>& members, bool sync) const;
    // Finishes a committed replacement (steps 3 and 4) and drops an uncommitted one; throws when
    // a file cannot be moved (the committed folder then stays for the next attempt).
    void Settle(bool sync) const;
    // Where the newest content of `fileName` is: in the committed folder while it is there.
    std::string PathToRead(std::string_view fileName) const;

    std::string PendingFolder() const { return folder_ + "/" + name_ + ".new"; }
    std::string CommittedFolder() const { return folder_ + "/" + name_; }

private:
    void MoveIntoPlace(bool sync) const;

    std::string folder_;
    std::string name_;
};
