#pragma once
// The real menu scene with a scripted game-services client, for the sign-in, leaderboard and
// cloud tests: the menu's handlers by name, the cloud popup's widgets, the scenes loaded.

#include "online/CloudSave.h"
#include "online/GameGoogleManager.h"
#include "online/ScriptedGameServices.h"
#include "platform/engine/Button.h"
#include "platform/net/GameServicesClient.h"
#include "screens/ClsMenuClick.h"
#include "screens/MenuHarness.h"

#include <memory>
#include <string>
#include <vector>

class OnlineMenu {
public:
    MenuHarness menu;
    GameState& gameState = menu.gameState;
    std::shared_ptr<ScriptedGameServices> services = std::make_shared<ScriptedGameServices>();
    std::vector<std::string> scenesLoaded;

    OnlineMenu() { Prepare(); }
    OnlineMenu(const OnlineMenu&) = delete;
    OnlineMenu& operator=(const OnlineMenu&) = delete;
    ~OnlineMenu() { GameServicesClient::Uninstall(); }

    // The client and the scene observer for the current run (again after Restart).
    void Prepare() {
        GameServicesClient::Install(menu.GetEngine(), services);
        menu.GetEngine().SetSceneObserver([this](const std::string& name) { scenesLoaded.push_back(name); });
    }
    void Restart() {
        menu.Restart();
        Prepare();
    }

    // The menu's first frames; the scenes loaded are counted from here on.
    void Start() {
        menu.StartMenu();
        menu.Harness().StepFrames(1);
        scenesLoaded.clear();
    }
    void Step(int frames = 1) { menu.Harness().StepFrames(frames); }
    // Enough frames for every answer of a whole cloud operation (12 entries, 2 answers each).
    void Settle() { Step(30 * (services->delayFrames + 1)); }

    ClsMenuClick& Click() { return *menu.Find("ClsPlayMenu").GetComponent<ClsMenuClick>(); }
    CloudSave& Cloud() { return *CloudSave::instance; }

    std::string Title() { return menu.Text("txtTitle"); }
    std::string Message() { return menu.Text("txtMsg"); }
    bool Shown(const std::string& name) { return menu.Find(name).IsActiveInHierarchy(); }

    // The names of the saved games opened, in order.
    std::vector<std::string> Opened() const {
        std::vector<std::string> names;
        for (const std::string& call : services->calls) {
            if (call.rfind("open ", 0) == 0) {
                names.push_back(call.substr(5, call.find(' ', 5) - 5));
            }
        }
        return names;
    }
    int CallsStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const std::string& call : services->calls) {
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};
