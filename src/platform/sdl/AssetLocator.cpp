/*
 * Builds an ordered list of folders and returns the first one that holds either of two known
 * files, falling back to the head of the list.
 */
#include "platform/sdl/AssetLocator.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

std::vector<std::string> AssetLocator::Candidates(const std::string& requested, const std::string& installedDirectory) {
    // A requested folder is the sole candidate, so a wrong one is returned as given instead of
    // being replaced by a default.
    if (!requested.empty()) {
        return {requested};
    }
    std::vector<std::string> out;
    if (char* base = SDL_GetBasePath()) {
        out.push_back(std::string(base) + "assets");
        // An installed tree moved as a whole: <prefix>/bin/zoodrop and <prefix>/share/zoodrop.
        out.push_back(std::string(base) + "../share/zoodrop/assets");
        // SDL hands ownership of this string to the caller; the paths above are copies.
        SDL_free(base);
    }
    if (!installedDirectory.empty()) {
        out.push_back(installedDirectory);
    }
    // Relative to the working directory, and added unconditionally, so the list is never empty and
    // Find can call front().
    out.emplace_back("assets");
    return out;
}

bool AssetLocator::LooksLikeAssets(const std::string& directory) {
    std::error_code error;
    return std::filesystem::exists(directory + "/atlas.txt", error) ||
           std::filesystem::exists(directory + "/fonts/NanumGothic.ttf", error);
}

std::string AssetLocator::Find(const std::string& requested, const std::string& installedDirectory) {
    const std::vector<std::string> candidates = Candidates(requested, installedDirectory);
    for (const std::string& candidate : candidates) {
        if (LooksLikeAssets(candidate)) {
            return candidate;
        }
    }
    return candidates.front();
}
