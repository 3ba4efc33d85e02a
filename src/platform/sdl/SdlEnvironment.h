#pragma once
// The AppEnvironment of the real app on SDL: the data directory is SDL's per-user preference
// folder (org "ZooDrop", app "ZooDrop") unless a folder is given, the device language is the
// first of SDL's preferred locales, addresses open with SDL_OpenURL, debug output goes to
// stderr, and a quit request is a flag the frame loop reads.

#include "platform/engine/AppEnvironment.h"

#include <functional>
#include <string>

class SdlEnvironment : public AppEnvironment {
public:
    // An empty `dataDirectory` means the preference folder. Failures to find or create the
    // folder are reported on the debug output; the game starts anyway.
    SdlEnvironment(std::string dataDirectory, std::string appVersion);

    std::string DataDirectory() const override { return dataDirectory_; }
    std::string PreferredLanguage() const override;
    std::string AppVersion() const override { return appVersion_; }
    void OpenUrl(const std::string& url) override;
    void RequestQuit() override { quitRequested_ = true; }
    void DebugOutput(std::string_view line) override;
    void SetTargetFrameRate(int framesPerSecond) override;
    double FirstScreenShownSeconds() const override { return firstScreenShown_ ? firstScreenShown_() : 0; }

    // Where the first screen is shown before the game draws (the browser's page), how long it has
    // been on show.
    void SetFirstScreenShown(std::function<double()> shownSeconds) { firstScreenShown_ = std::move(shownSeconds); }

    bool QuitRequested() const { return quitRequested_; }
    int TargetFrameRate() const { return targetFrameRate_; }

    // The data directory that a requested one (empty: the per-user folder) resolves to.
    static std::string DataDirectoryFor(std::string requested);
    // The language code of the first preferred locale ("ko" of "ko_KR"), lower case.
    static std::string LanguageOfLocale(std::string_view locale);

private:
    std::string ResolveDataDirectory(std::string requested);

    std::string dataDirectory_;
    std::string appVersion_;
    bool quitRequested_ = false;
    int targetFrameRate_ = 60;
    std::function<double()> firstScreenShown_;
};
