#pragma once
// The list of what `zoodrop --tour DIR` renders. Each step starts one scene on a fresh engine
// (a fresh game state, empty data folder, manual 60 fps clock) and runs its actions: waits,
// taps on named objects, pictures written as PNG files, and any code that sets the scene up
// (handed the engine and the step's game state).
// Every step runs once per language; the language code is appended to each picture's file name
// ("logo-0.5s-en.png", "logo-0.5s-ko.png").
//
// To add a screen: append a step to the list in TourSteps.cpp (one block per screen owner).

#include "platform/engine/Vec2.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Engine;
class GameState;

class TourSteps {
public:
    struct Action {
        enum class Kind { Wait, Tap, Picture, Run };
        Kind kind = Kind::Wait;
        double seconds = 0; // Wait
        std::string name;   // Tap: object name; Picture: file name without extension
        using Body = std::function<void(Engine&, GameState&)>;
        Body run; // Run

        static Action Wait(double seconds);
        static Action Tap(std::string objectName);
        static Action Picture(std::string fileName);
        static Action Run(Body body);
        // The same for code that needs the engine only.
        static Action Run(std::function<void(Engine&)> body);
    };

    struct Step {
        std::string scene;
        std::vector<Action> actions;
        std::optional<Vec2> screen; // default: the --screen size
        std::vector<std::string> languages{"en", "ko"};
        // The device's language; default: the step's language.
        std::optional<std::string> deviceLanguage;
        // Drawn as a window scaled this much shows it (the picture has the window's size).
        std::optional<float> windowScale;

        // Appends `more`, each picture's file name suffixed with "-" + `width` (steps that
        // render one screen at several widths).
        void AddAtWidth(std::vector<Action> more, const std::string& width) {
            for (Action& action : more) {
                if (action.kind == Action::Kind::Picture) {
                    action.name += "-" + width;
                }
                actions.push_back(std::move(action));
            }
        }
    };

    // A copy of `step` on a screen of its own, each picture's file name suffixed with "-" + `width`.
    static Step AtScreen(const Step& step, Vec2 screen, const std::string& width);
    // A copy of `step` drawn as a window at `scale` shows it, each picture's file name suffixed
    // with "-window-" + `name`.
    static Step InWindow(const Step& step, float scale, const std::string& name);
    // The narrowest phone screen the game is laid out for.
    static constexpr Vec2 NarrowScreen{720, 1280};

    static std::vector<Step> All();
};
