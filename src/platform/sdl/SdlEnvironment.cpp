/*
 * Resolves the folder for saved data once, at construction, and wraps SDL's locale and URL calls.
 * An empty request goes through DataDirectoryFor to SDL's preference path or, failing that, a
 * temporary folder; ResolveDataDirectory then creates it and reports problems through DebugOutput
 * without throwing for them.
 */
#include "platform/sdl/SdlEnvironment.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <system_error>

// ResolveDataDirectory runs while the members are still being initialised, so it and the
// DebugOutput it calls must not read any of them.
SdlEnvironment::SdlEnvironment(std::string dataDirectory, std::string appVersion)
    : dataDirectory_(ResolveDataDirectory(std::move(dataDirectory))), appVersion_(std::move(appVersion)) {}

std::string SdlEnvironment::DataDirectoryFor(std::string requested) {
    if (requested.empty()) {
        char* pref = SDL_GetPrefPath("ZooDrop", "ZooDrop");
        if (pref != nullptr) {
            requested = pref;
            SDL_free(pref);
        } else {
            requested = (std::filesystem::temp_directory_path() / "ZooDrop").string();
        }
    }
    // Trailing separators of either kind go, so "save//" becomes "save"; the size check keeps a
    // lone "/" as the root.
    while (requested.size() > 1 && (requested.back() == '/' || requested.back() == '\\')) {
        requested.pop_back();
    }
    return requested;
}

std::string SdlEnvironment::ResolveDataDirectory(std::string requested) {
    const bool perUser = requested.empty();
    requested = DataDirectoryFor(std::move(requested));
    // DataDirectoryFor returns only a path, so the fallback is recognised by comparing with the
    // temporary folder.
    if (perUser && requested == (std::filesystem::temp_directory_path() / "ZooDrop").string()) {
        DebugOutput("data directory: no per-user folder (" + std::string(SDL_GetError()) + "); using " + requested);
    }
    std::error_code error;
    std::filesystem::create_directories(requested, error);
    if (error) {
        DebugOutput("data directory " + requested + " cannot be created (" + error.message() +
                    "); nothing will be saved");
    }
    return requested;
}

std::string SdlEnvironment::LanguageOfLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            break;
        }
        // The cast matters because tolower is undefined for negative char values.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

std::string SdlEnvironment::PreferredLanguage() const {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return {};
    }
    std::string language;
    if (locales[0].language != nullptr) {
        language = LanguageOfLocale(locales[0].language);
    }
    // The language was copied into a string above, so the list can be freed.
    SDL_free(locales);
    return language;
}

void SdlEnvironment::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        DebugOutput("cannot open " + url + ": " + SDL_GetError());
    }
}

void SdlEnvironment::DebugOutput(std::string_view line) { std::cerr << line << std::endl; }

void SdlEnvironment::SetTargetFrameRate(int framesPerSecond) {
    // Zero or less asks for the platform default.
    targetFrameRate_ = framesPerSecond <= 0 ? 60 : std::min(framesPerSecond, 1000);
}
