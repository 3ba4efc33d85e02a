#pragma once
// Finds the folder of the runtime assets: the folder given on the command line, else "assets"
// next to the executable (a build tree), else the share folder beside the executable's folder,
// else the share folder of the configured install prefix. A folder counts when
// it holds the atlas index or the text font; when none does, the first candidate is used and
// the canvas reports what is missing.

#include <string>
#include <vector>

class AssetLocator {
public:
    static std::string Find(const std::string& requested, const std::string& installedDirectory);
    // The candidates in the order they are tried.
    static std::vector<std::string> Candidates(const std::string& requested, const std::string& installedDirectory);
    static bool LooksLikeAssets(const std::string& directory);
};
