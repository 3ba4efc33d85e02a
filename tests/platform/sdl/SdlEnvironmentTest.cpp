// The SDL app environment: the data folder (given, created, or unusable), the device language
// from the preferred locales, and the frame-rate request.

#include "platform/sdl/SdlEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>

namespace {

// Captures std::cerr for the life of the object.
class CapturedErr {
public:
    // rdbuf(new) installs the new buffer and returns the previous one, so one call both redirects
    // and saves. text_ must stay declared before old_: members are built in that order, and old_'s
    // initialiser already uses text_'s buffer.
    CapturedErr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedErr() { std::cerr.rdbuf(old_); }
    // A copy would hold the same saved buffer and its destructor would end the capture early.
    CapturedErr(const CapturedErr&) = delete;
    CapturedErr& operator=(const CapturedErr&) = delete;
    std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

TEST(SdlEnvironment, AGivenDataFolderIsCreatedAndUsedWithoutTrailingSlash) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("zoodrop-env-test-" + std::to_string(getpid())) / "nested";
    // The parent goes too, so the constructor has two missing levels to create, and leftovers of a
    // run with the same process id cannot make the test pass.
    std::filesystem::remove_all(dir.parent_path());
    SdlEnvironment env(dir.string() + "/", "1.2.3");
    EXPECT_EQ(env.DataDirectory(), dir.string());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(env.AppVersion(), "1.2.3");
    std::filesystem::remove_all(dir.parent_path());
}

TEST(SdlEnvironment, AnUnusableDataFolderCostsOneLineAndTheGameGoesOn) {
    CapturedErr err;
    // The kernel refuses new folders under /proc, even for root, so creation fails on any Linux
    // account. The path is still reported as given.
    SdlEnvironment env("/proc/zoodrop-cannot-exist", "1.0.0");
    EXPECT_EQ(env.DataDirectory(), "/proc/zoodrop-cannot-exist");
    const std::string text = err.Text();
    EXPECT_NE(text.find("cannot be created"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(SdlEnvironment, TheDeviceLanguageIsTheFirstPreferredLocale) {
    const auto dir = std::filesystem::temp_directory_path() / ("zoodrop-env-lang-" + std::to_string(getpid()));
    SdlEnvironment env(dir.string(), "1.0.0");
    // The hint changes after env is built, so the language has to be read at the call, not stored
    // by the constructor.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "ko_KR,en_US");
    EXPECT_EQ(env.PreferredLanguage(), "ko");
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "en-GB");
    EXPECT_EQ(env.PreferredLanguage(), "en");
    // SDL hints belong to the whole process; left set, this one would reach later tests.
    SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
    std::filesystem::remove_all(dir);

    // Region, encoding and modifier are cut off at '_', '-' or '@', capitals become small letters,
    // and an empty locale gives an empty code.
    for (auto [locale, code] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ko_KR.UTF-8", "ko"}, {"EN", "en"}, {"de_DE@euro", "de"}, {"", ""}, {"pt-BR", "pt"}}) {
        EXPECT_EQ(SdlEnvironment::LanguageOfLocale(locale), code) << locale;
    }
}

TEST(SdlEnvironment, FrameRateRequestsAreKeptWithinSenseAndQuitIsAFlag) {
    SdlEnvironment env(
        (std::filesystem::temp_directory_path() / ("zoodrop-env-fps-" + std::to_string(getpid()))).string(), "1.0.0");
    EXPECT_EQ(env.TargetFrameRate(), 60);
    env.SetTargetFrameRate(30);
    EXPECT_EQ(env.TargetFrameRate(), 30);
    env.SetTargetFrameRate(-1); // the platform default
    EXPECT_EQ(env.TargetFrameRate(), 60);
    EXPECT_FALSE(env.QuitRequested());
    env.RequestQuit();
    EXPECT_TRUE(env.QuitRequested());
}

} // namespace
