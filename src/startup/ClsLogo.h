#pragma once
// Controller of the logo scene, the first scene of the app: sets the frame rate, the data
// directory and the screen size, loads the play and sound settings (defaults when missing or
// unreadable), shows the logo for 1.0 s, then the start panel with a blinking prompt. The start
// control loads "GameMenu" once the start gate VerFlag opens, 2.0 s after the first frame.
// Where the logo was on show before the first frame (the browser's page shows it as a picture
// while the game loads: AppEnvironment::FirstScreenShownSeconds), that time counts towards these
// times; a logo shown for a second already gives the start panel in the first frame.
// The version popup PanVersion shares the scene; its check lives with the version-check code.

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Panel.h"
#include "platform/engine/Sequence.h"

#include <cstdint>
#include <optional>
#include <string>

class GameState;

class ClsLogo : public Component {
public:
    static inline Handle<ClsLogo> instance;

    Handle<Panel> PanLogo;
    Handle<Panel> PanStart;
    Handle<Image> ImgStart;
    Handle<Image> ImgLoading;
    Handle<Panel> PanVersion;
    Handle<Button> btnVersionCancel;
    Handle<Label> txtStartClick;
    Handle<Label> VersionDesc;
    std::string FireBasePath;
    std::string Appurl;
    std::string AppVersion_;

    explicit ClsLogo(GameState& game);

    // Creation step: instance, 60 fps, data directory, loading indicator hidden.
    void OnCreate() override;
    // First-frame step: screen size and layout, settings reset and load, the timed steps.
    void Start() override;

    void GameStartClick();
    void LogoDisabled();
    void FilePlaySettingLoad();
    void FileSoundSettingLoad();
    void InitPlaySetting();
    void InitSoundSetting();
    void ScreenSetWidth(float w_);
    void ScreenSet(float wh);

    Sequence IEStartClick();
    Sequence IEVersionCheck();

    // The version check (ClsLogoVersion.cpp). IEVersionCheck starts VersionStart when it opens
    // the start gate; Update shows the popup on the frame loop once VerKind is 1 or 2.
    void Update() override;
    void VersionStart();
    void VersionCheck();
    void VersionUPShow();
    void PopUpCloseClick();
    void RunAppUpGrade();
    // The comparison of the remote version text with the app's, writing VerKind and VerFlag
    // only; safe on the database client's thread.
    static void CompareVersions(GameState& gameState, const std::string& appVersion, const std::string& ss);
    // The popup's message for a VerKind in a language; nullptr when there is nothing to show.
    static const char* VersionMessage(std::int32_t verKind, std::int32_t langSelect);
    // Fills a version popup for the current VerKind, captions of its two buttons included, and
    // shows it (also GoogleVersion's); nothing for another VerKind.
    static void ShowVersionPopup(GameState& gameState, SceneObject& popup, Label& message, const char* upgradeButton,
                                 const char* cancelButton);

    // The scale ScreenSetWidth gives for a screen width; none from 1400 on.
    static std::optional<float> ScaleForWidth(float w_);
    // The scale ScreenSet gives for a height-to-width ratio; none below 1.5.
    static std::optional<float> ScaleForRatio(float wh);

private:
    GameState& gameState;
    Sequence IELogoDisabled();
    void ResetSettings();
    void ShowTextsInLanguage();

    // What is left of `seconds` after the time the logo was on show before the first frame.
    double AfterShownBefore(double seconds) const;

    std::int32_t versionPopupKind_ = 0; // the VerKind the popup was last shown for
    double shownBefore_ = 0;            // seconds the logo was on show before the first frame
};
