#pragma once
// Reads every file of a folder that is to replace the game's saves (a saved game imported in the
// browser) with the game's own readers, before anything is replaced: a file the game would drop
// at its next start (another record where the board should be, a cut-off file, a name that is
// no save file) makes the whole import refused, so the game in progress is never traded for a
// fresh one. An empty file is no problem: the game reads it as it reads a missing one.

#include <string>
#include <vector>

class SaveFolderCheck {
public:
    struct Problem {
        std::string fileName; // as in the folder, without a slash
        std::string message;  // what the reader said, for the log
    };

    // The files of `folder` that the game cannot use; empty when all of them are sound.
    static std::vector<Problem> Check(const std::string& folder);
    // What to tell the player about `problems`, in Korean or in English.
    static std::string Describe(const std::vector<Problem>& problems, bool korean);
};
