/*
 * Answers the engine's questions about its surroundings from plain fields and turns its requests
 * into recorded values, so that no link opens and nothing quits. Whoever holds the object may set
 * the public fields before a call and read them afterwards. The class itself never clears its two
 * lists, so entries pile up in call order.
 */
#pragma once
// An AppEnvironment for tests and the headless harness: a given data directory, a chosen
// device language, and a debug output that is kept for inspection.

#include "platform/engine/AppEnvironment.h"

#include <string>
#include <vector>

class HeadlessEnvironment : public AppEnvironment {
public:
    explicit HeadlessEnvironment(std::string dataDirectory, std::string language = "en")
        : dataDirectory_(std::move(dataDirectory)), language_(std::move(language)) {}

    std::string DataDirectory() const override { return dataDirectory_; }
    std::string PreferredLanguage() const override { return language_; }
    std::string AppVersion() const override { return version; }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void RequestQuit() override { quitRequested = true; }
    // The view is copied into an owned string, so the line outlives the caller's buffer.
    void DebugOutput(std::string_view line) override { debugLines.emplace_back(line); }
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    double FirstScreenShownSeconds() const override { return firstScreenShownSeconds; }

    void SetLanguage(std::string language) { language_ = std::move(language); }

    std::string version = "1.0.0";
    std::vector<std::string> openedUrls;
    std::vector<std::string> debugLines;
    bool quitRequested = false;
    int targetFrameRate = 0;
    double firstScreenShownSeconds = 0;

private:
    std::string dataDirectory_;
    std::string language_;
};
