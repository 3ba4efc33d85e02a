/*
 * Connects the buttons of an already built version popup to their actions. Closing is passed on to
 * ClsLogo, which keeps the popup's state, while upgrading opens the address in ClsLogo's Appurl
 * and then requests the quit.
 */
#include "startup/ClsLogoClick.h"

#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "startup/ClsLogo.h"
#include "state/Guard.h"

#include <stdexcept>

void ClsLogoClick::PopUpVersionClick() {
    Guarded("ClsLogoClick::PopUpVersionClick Error=", [this] {
        AppEnvironment& environment = GetEngine().Environment();
        environment.OpenUrl(ClsLogo::instance->Appurl);
        environment.RequestQuit();
    });
}

void ClsLogoClick::PopUpCloseClick() {
    Guarded("ClsLogoClick::PopUpCloseClick Error=", [] { ClsLogo::instance->PopUpCloseClick(); });
}

// Call this after the popup has been built under root: a named object without a Button throws
// here. The handlers hold a Handle by value because they outlive this call.
ClsLogoClick& ClsLogoClick::AddTo(SceneObject& root) {
    ClsLogoClick& click = root.AddChild("ClsLogoClick").AddComponent<ClsLogoClick>();
    Handle<ClsLogoClick> target = click.Self<ClsLogoClick>();
    auto bind = [&root](const char* name, std::function<void()> handler) {
        Button* button = root.FindOrThrow(name).GetComponent<Button>();
        if (button == nullptr) {
            throw std::logic_error(std::string(name) + " has no button");
        }
        button->onClick = std::move(handler);
    };
    bind("btnVersionUpgrade", [target] { target->PopUpVersionClick(); });
    bind("btnVersionCancel", [target] { target->PopUpCloseClick(); });
    return click;
}
