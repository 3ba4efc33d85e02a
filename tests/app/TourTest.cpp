// The tour writes one picture per step, picture and language, at the step's screen size, and
// reports what it cannot do; the scene trace writes one flushed line per scene.

#include "app/SceneTrace.h"
#include "app/TourRunner.h"
#include "app/TourSteps.h"
#include "platform/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the raw bytes, so pictures can be compared as well as text. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test gets a new fixture object, so the folder name and the list of reports start afresh.
// The folder is removed before the test as well as after it, because a run that was killed may
// have left one under the same name.
struct TourTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        TTF_Quit();
    }

    // CTest runs the cases of this file at the same time: each gets its own folder.
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("zoodrop-tour-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                        "-" + std::to_string(getpid())))
                          .string();
    std::vector<std::string> reports;
    // The returned function keeps a pointer to the fixture, so it must not be used after the test
    // ends. Each line is copied into a string because a string_view does not own its text.
    TourRunner::Report Sink() {
        return [this](std::string_view line) { reports.emplace_back(line); };
    }
};

TEST_F(TourTest, TheLogoTourWritesThreePicturesInBothLanguages) {
    std::vector<TourSteps::Step> logoSteps;
    for (const TourSteps::Step& step : TourSteps::All()) {
        // The steps are found by a picture they take, not by their place in the tour, so
        // reordering the tour does not break this test. The whole step is kept, with its other
        // pictures.
        const bool logoTimeline = std::any_of(step.actions.begin(), step.actions.end(), [](const auto& a) {
            return a.kind == TourSteps::Action::Kind::Picture && a.name == "logo-0.5s";
        });
        if (logoTimeline) {
            logoSteps.push_back(step);
        }
    }
    TourRunner tour(dir, ZOODROP_TEST_ASSET_DIR, {1440, 2560}, Sink());
    EXPECT_EQ(tour.Run(logoSteps), 0);
    for (const char* name : {"logo-0.5s", "logo-1.5s", "logo-2.5s"}) {
        for (const char* language : {"en", "ko"}) {
            const std::string path = dir + "/" + name + "-" + language + ".png";
            std::string problem;
            // The loaded surface belongs to the test, which frees it at the end of each round.
            SDL_Surface* picture = PngFile::Load(path, SDL_PIXELFORMAT_RGBA32, problem);
            ASSERT_NE(picture, nullptr) << problem;
            EXPECT_EQ(picture->w, 1440);
            EXPECT_EQ(picture->h, 2560);
            SDL_FreeSurface(picture);
        }
    }
    // Time moves the scene on, and the language reaches the screen.
    EXPECT_NE(ReadAll(dir + "/logo-0.5s-en.png"), ReadAll(dir + "/logo-2.5s-en.png"));
    // Two missing files would both read as empty and so be equal, which fails here too.
    EXPECT_NE(ReadAll(dir + "/logo-2.5s-en.png"), ReadAll(dir + "/logo-2.5s-ko.png"));
}

// What the tour must show: every screen at 720 wide as well, each item popup there, game over
// (also with a new best), the cloud confirmations, a Korean leaderboard on an English device.
TEST(TourStepsTest, TheTourCoversEveryScreenAtEachWidthAndTheStatesThatShowTheFixes) {
    // Only the list of steps is read; nothing is drawn, so this test needs neither the fixture nor
    // its folder. Names are gathered as picture-language, for example "menu-1440-en".
    std::vector<std::string> pictures;
    bool koreanOnEnglishDevice = false;
    for (const TourSteps::Step& step : TourSteps::All()) {
        for (const TourSteps::Action& action : step.actions) {
            if (action.kind != TourSteps::Action::Kind::Picture) {
                continue;
            }
            for (const std::string& language : step.languages) {
                pictures.push_back(action.name + "-" + language);
                koreanOnEnglishDevice |=
                    action.name == "leaderboard-english-device" && language == "ko" && step.deviceLanguage == "en";
            }
        }
    }
    std::vector<std::string> expected;
    // 3 widths with 18 screens give 54 names. The 5 screens below come with and without "-720" and
    // add 10, so 64 names are looked up in 2 languages, 128 in all.
    for (const char* width : {"1440", "1080", "720"}) {
        for (const char* screen :
             {"menu", "menu-settings", "menu-ranking", "menu-shop-ready", "menu-quit", "play-fresh", "play-help-1",
              "play-item-shake", "play-item-up", "play-item-up-applied", "play-item-down", "play-item-exchange",
              "play-middle-merge", "play-undo-pressed", "play-game-over", "play-game-over-new-best", "play-top-rescue",
              "play-restart"}) {
            expected.push_back(std::string(screen) + "-" + width);
        }
    }
    for (const char* screen :
         {"logo-2.5s", "cloud-save-confirm", "cloud-load-confirm", "leaderboard", "version-optional"}) {
        expected.push_back(screen);
        expected.push_back(std::string(screen) + "-720");
    }
    for (const std::string& name : expected) {
        for (const char* language : {"en", "ko"}) {
            // Not a fatal check, so one run lists every picture that is missing.
            EXPECT_NE(std::find(pictures.begin(), pictures.end(), name + "-" + language), pictures.end())
                << name << "-" << language;
        }
    }
    EXPECT_TRUE(koreanOnEnglishDevice);
    // adjacent_find sees only neighbours, so the names must be sorted first. A file name is made
    // of the picture name and the language, without the step or its size, so a repeated name would
    // write over the earlier picture.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::adjacent_find(pictures.begin(), pictures.end()), pictures.end()) << "no picture written twice";
}

TEST_F(TourTest, AStepTakesItsOwnScreenSizeAndReportsTapsThatFindNothing) {
    TourSteps::Step step;
    step.scene = "Logo";
    step.screen = Vec2{1080, 1920};
    step.languages = {"en"};
    int ran = 0;
    // The failing tap comes before the other two actions, so the counter and the written picture
    // show that the step goes on after it.
    step.actions = {TourSteps::Action::Wait(0.1), TourSteps::Action::Tap("NoSuchObject"),
                    TourSteps::Action::Run([&ran](Engine&) { ++ran; }), TourSteps::Action::Picture("small")};
    // The runner's own size differs from the step's, so a picture 1080 wide proves that the step's
    // size was used.
    TourRunner tour(dir, ZOODROP_TEST_ASSET_DIR, {1440, 2560}, Sink());
    EXPECT_EQ(tour.Run({step}), 1);
    EXPECT_EQ(ran, 1);
    // Fatal on a mismatch, since the first entry is read below.
    ASSERT_EQ(tour.WrittenFiles(), (std::vector<std::string>{dir + "/small-en.png"}));
    std::string problem;
    SDL_Surface* picture = PngFile::Load(tour.WrittenFiles()[0], SDL_PIXELFORMAT_RGBA32, problem);
    ASSERT_NE(picture, nullptr) << problem;
    EXPECT_EQ(picture->w, 1080);
    SDL_FreeSurface(picture);
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports[0].find("NoSuchObject"), std::string::npos);
}

TEST_F(TourTest, TheSceneTraceWritesOneFlushedLinePerScene) {
    // SetUp removed the folder, and the trace does not make one itself, as the broken trace below
    // shows.
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/trace.txt";
    SceneTrace trace(path, Sink());
    trace.SceneStarted("Logo");
    // The trace is still open at this point, so a line held back in a buffer would be absent from
    // the file.
    EXPECT_EQ(ReadAll(path), "scene Logo\n"); // readable while the game still runs
    trace.SceneStarted("GameMenu");
    EXPECT_EQ(ReadAll(path), "scene Logo\nscene GameMenu\n");

    SceneTrace broken(dir + "/no/such/folder/trace.txt", Sink());
    EXPECT_FALSE(broken.IsOpen());
    broken.SceneStarted("Logo");
    // Both traces report into the same list. One line in total means that the working trace added
    // nothing if the failed opening was reported, and that writing a scene to a closed trace does
    // not pile up further reports.
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
