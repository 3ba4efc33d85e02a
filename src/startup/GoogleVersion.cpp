/*
 * Polls the shared VerKind each frame and shows its own popup for kind 1 or 2 once no ClsLogo
 * instance is left. AddTo builds that popup hidden and fills the handles the other methods use;
 * ClsLogo::ShowVersionPopup supplies the texts. Closing clears the shared state, so that a later
 * result can show the popup again.
 */
#include "startup/GoogleVersion.h"

#include "online/OnlineSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "screens/UiKit.h"
#include "startup/ClsLogo.h"
#include "state/GameState.h"
#include "state/Guard.h"

void GoogleVersion::OnCreate() { ClaimInstance(instance); }

// The popup is a child of this object and so stays with it.
void GoogleVersion::Start() { Owner().KeepAcrossScenes(); }

void GoogleVersion::Update() {
    if (ClsLogo::instance) {
        return;
    }
    const std::int32_t kind = gameState.VerKind;
    // After kind 1 is shown, further frames with 1 are skipped, but a change to 2 shows the popup
    // again.
    if ((kind == 1 || kind == 2) && kind != shownKind_) {
        shownKind_ = kind;
        VersionUPShow();
    }
}

void GoogleVersion::VersionUPShow() {
    Guarded("GoogleVersion::VersionUPShow  Error=", [this] {
        ClsLogo::ShowVersionPopup(gameState, PanVersion->Owner(), *VersionDesc, "btnGoogleVersionUpgrade",
                                  "btnGoogleVersionCancel");
    });
}

void GoogleVersion::PopUpVersionClick() {
    Guarded("GoogleVersion::PopUpVersionClick Error=", [this] {
        AppEnvironment& environment = GetEngine().Environment();
        environment.OpenUrl(OnlineSettings::Current().storeUrl);
        environment.RequestQuit();
    });
}

void GoogleVersion::PopUpCloseClick() {
    // VerKind and shownKind_ must be reset together: with only shownKind_ at 0, the next Update
    // would reopen the popup; with only VerKind at 0, a later result of the same kind would stay
    // unseen.
    gameState.VerFlag = false;
    gameState.VerKind = 0;
    shownKind_ = 0;
    Guarded("GoogleVersion::PopUpCloseClick Error=", [this] { PanVersion->Owner().SetShown(false); });
}

GoogleVersion& GoogleVersion::AddTo(SceneObject& root, Vec2 screen, GameState& gameState) {
    SceneObject& object = root.AddChild("GoogleVersion");
    GoogleVersion& version = object.AddComponent<GoogleVersion>(gameState);
    Handle<GoogleVersion> self = version.Self<GoogleVersion>();
    SceneObject& popup = UiKit::AddPopup(object, "PanGoogleVersion", screen, {1100, 820});
    SceneObject& card = popup.FindOrThrow("Card");
    UiKit::AddImage(card, "Icon", {0, 270}, {170, 170}, "gift");
    Label& desc = UiKit::AddLabel(card, "GoogleVersionDesc", {0, 30}, {960, 300}, "", UiTheme::BodySize);
    desc.wordWrap = true;
    version.VersionDesc = desc.Self<Label>();
    UiKit::AddButton(
        card, "btnGoogleVersionUpgrade", {-250, -280}, {440, 150}, "Update", [self] { self->PopUpVersionClick(); },
        UiTheme::Primary);
    version.btnVersionCancel = UiKit::AddButton(
                                   card, "btnGoogleVersionCancel", {250, -280}, {440, 150}, "Close",
                                   [self] { self->PopUpCloseClick(); }, UiTheme::Secondary)
                                   .Self<Button>();
    version.PanVersion = popup.GetHandle<Panel>();
    popup.SetShown(false);
    return version;
}
