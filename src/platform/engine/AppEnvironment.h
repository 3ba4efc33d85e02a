#pragma once
// What the game asks of the operating system: where to write, the device language, its own
// version, opening an address, quitting, and the debug output.

#include <string>
#include <string_view>

class AppEnvironment {
public:
    virtual ~AppEnvironment() = default;

    // The writable per-user data directory, without a trailing slash.
    virtual std::string DataDirectory() const = 0;
    // The device's preferred language as an ISO 639-1 code ("ko", "en"); empty when unknown.
    virtual std::string PreferredLanguage() const = 0;
    virtual std::string AppVersion() const = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void RequestQuit() = 0;
    virtual void DebugOutput(std::string_view line) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    // How long the first screen has already been on show when the game's first frame comes: the
    // browser's page shows the logo screen as a picture from its first paint while the game loads.
    // 0 where nothing is shown before the game draws.
    virtual double FirstScreenShownSeconds() const { return 0; }
};
