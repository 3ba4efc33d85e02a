#include "app/TourSteps.h"

#include "app/GameScenes.h"
#include "app/MenuTour.h"
#include "app/OnlineTour.h"
#include "app/PlayTour.h"

#include <algorithm>

TourSteps::Action TourSteps::Action::Wait(double seconds) {
    Action a;
    a.kind = Kind::Wait;
    a.seconds = seconds;
    return a;
}

TourSteps::Action TourSteps::Action::Tap(std::string objectName) {
    Action a;
    a.kind = Kind::Tap;
    a.name = std::move(objectName);
    return a;
}

TourSteps::Action TourSteps::Action::Picture(std::string fileName) {
    Action a;
    a.kind = Kind::Picture;
    a.name = std::move(fileName);
    return a;
}

TourSteps::Action TourSteps::Action::Run(Body body) {
    Action a;
    a.kind = Kind::Run;
    a.run = std::move(body);
    return a;
}

TourSteps::Action TourSteps::Action::Run(std::function<void(Engine&)> body) {
    return Run([body = std::move(body)](Engine& engine, GameState&) { body(engine); });
}

TourSteps::Step TourSteps::AtScreen(const Step& step, Vec2 screen, const std::string& width) {
    Step copy = step;
    copy.screen = screen;
    copy.actions.clear();
    copy.AddAtWidth(step.actions, width);
    return copy;
}

TourSteps::Step TourSteps::InWindow(const Step& step, float scale, const std::string& name) {
    Step copy = step;
    copy.windowScale = scale;
    for (Action& action : copy.actions) {
        if (action.kind == Action::Kind::Picture) {
            action.name += "-window-" + name;
        }
    }
    return copy;
}

namespace {
bool TakesPicture(const TourSteps::Step& step, const std::string& name) {
    return std::any_of(step.actions.begin(), step.actions.end(), [&](const TourSteps::Action& action) {
        return action.kind == TourSteps::Action::Kind::Picture && action.name == name;
    });
}
} // namespace

std::vector<TourSteps::Step> TourSteps::All() {
    using A = Action;
    std::vector<Step> steps;

    // Logo scene: the logo, the start panel with the prompt, and the prompt after the gate opened.
    Step logo;
    logo.scene = GameScenes::Logo;
    logo.actions = {A::Wait(0.5), A::Picture("logo-0.5s"), A::Wait(1.0), A::Picture("logo-1.5s"),
                    A::Wait(1.0), A::Picture("logo-2.5s")};
    steps.push_back(logo);
    steps.push_back(AtScreen(logo, NarrowScreen, "720"));

    // Menu scene: the menu and each of its popups, at 1440, 1080 and 720 wide.
    MenuTour::AddSteps(steps);

    // Online services: the cloud popup in each state, the leaderboard screen, the version popup.
    // At the default size and at the narrowest width.
    for (TourSteps::Step& step : OnlineTour::Steps()) {
        steps.push_back(AtScreen(step, NarrowScreen, "720"));
        steps.push_back(std::move(step));
    }

    // Play screen: fresh and continued games, flights, each item armed, game over, restart, help.
    PlayTour::AddSteps(steps);

    // Scaled windows: the menu with its cards, the ranking popup and a game in progress as a
    // window fitted to a 1600x1200 monitor (0.43) and a 390-wide phone at device-pixel ratio 3
    // (0.8125) show them.
    std::vector<Step> scaled;
    for (const Step& step : steps) {
        if (TakesPicture(step, "menu-1440") || TakesPicture(step, "menu-ranking-1440") ||
            TakesPicture(step, "play-middle-flights-1440")) {
            scaled.push_back(InWindow(step, 0.43f, "043"));
            scaled.push_back(InWindow(step, 0.8125f, "081"));
        }
    }
    steps.insert(steps.end(), scaled.begin(), scaled.end());
    return steps;
}
