#pragma once
// Runs the tour of TourSteps offscreen: each step on a fresh headless engine drawn by the SDL
// offscreen back-end, pictures written as PNG files into one folder. Problems (a tap that finds
// nothing, a picture that cannot be written) are reported one line each; the tour goes on.

#include "app/TourSteps.h"
#include "platform/engine/Vec2.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameState;

class TourRunner {
public:
    using Report = std::function<void(std::string_view)>;

    TourRunner(std::string outputDirectory, std::string assetDirectory, Vec2 defaultScreen, Report report);

    // Runs the steps; returns the number of problems (0: every picture was written).
    int Run(const std::vector<TourSteps::Step>& steps);
    const std::vector<std::string>& WrittenFiles() const { return written_; }

    // Readies `gameState`, a fresh game state, for one step in `language` ("ko" or another) at the
    // step's screen size (`defaultScreen` where it names none) and returns that size: the tour,
    // the frame benchmarks and the picture tests start each step from here.
    static Vec2 ReadyGameFor(GameState& gameState, const TourSteps::Step& step, const std::string& language,
                             Vec2 defaultScreen);

private:
    int RunStep(const TourSteps::Step& step, const std::string& language);

    std::string outputDirectory_;
    std::string assetDirectory_;
    Vec2 defaultScreen_;
    Report report_;
    std::vector<std::string> written_;
};
