/*
 * Runs the first scene: prepares the data folder, loads the settings, shows the logo and then the
 * start panel, and leads on to the menu. OnCreate readies the folder before Start reads from it.
 * Start then launches sequences that end the logo, blink the start prompt and open the start gate,
 * all timed from the logo's first showing through shownBefore_. The gate is gameState.VerFlag:
 * GameStartClick does nothing while it is set, and IEVersionCheck clears it before calling
 * VersionStart.
 */
#include "startup/ClsLogo.h"

#include "online/OnlineSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/Files.h"
#include "screens/LoadingSceneManager.h"
#include "state/ClsGameCom.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/GuardedLoad.h"
#include "state/SaveFiles.h"
#include "state/TextTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool IsKorean(const std::string& language) {
    std::string code = language.substr(0, 2);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    // The separator test rejects longer codes that merely begin with "ko": "ko-KR" and "KO_kr"
    // pass, "kok" does not. For a one-letter or empty string the first comparison already fails,
    // so language[2] is not reached.
    return code == "ko" && (language.size() == 2 || language[2] == '-' || language[2] == '_');
}

void SetShown(SceneObject& object, bool shown) { object.SetShown(shown); }

// The logo's time on screen, and when the start gate opens, counted from the logo's first showing.
constexpr double LogoSeconds = 1.0;
constexpr double StartGateSeconds = 2.0;

} // namespace

ClsLogo::ClsLogo(GameState& game)
    : FireBasePath(OnlineSettings::Current().databaseUrl), Appurl(OnlineSettings::Current().storeUrl), gameState(game) {
}

void ClsLogo::OnCreate() {
    ClaimInstance(instance); // a second copy has destroyed its object; the steps below still run
    GetEngine().SetTargetFrameRate(60);
    ClsGameCom::UseDataFolder(gameState, GetEngine().Environment().DataDirectory() + "/Data");
    // A folder that cannot be made is logged (to the debug output while the log cannot be
    // written either); the game starts without saving.
    Guarded("ClsLogo::OnCreate Error=", [this] {
        Files::CreateDirectories(gameState.G_RootPAthpersistentDataPath);
        // Left by a run that died while replacing a save file; the old file is intact.
        Files::RemoveAbandonedTemporaries(gameState.G_RootPAthpersistentDataPath);
        // Left by a run that died (or failed) while moving a stored turn into place.
        SaveFiles(gameState.G_RootPAthpersistentDataPath).SettleTurn();
    });
    SetShown(ImgLoading->Owner(), false);
}

void ClsLogo::Start() {
    Guarded("ClsLogo::Start Error=", [this] {
        const Vec2 screen = GetEngine().ScreenSize();
        gameState.G_ScreenW = screen.x;
        gameState.G_ScreenH = screen.y;
        ScreenSetWidth(gameState.G_ScreenW);
        SetShown(PanVersion->Owner(), false);
        SetShown(PanLogo->Owner(), true);
        SetShown(PanStart->Owner(), false);
        ResetSettings();
        // Has to be set before the sequences start, since their waits are computed from it. A
        // value that is not finite, or is negative, counts as no time shown.
        const double shown = GetEngine().Environment().FirstScreenShownSeconds();
        shownBefore_ = std::isfinite(shown) ? std::max(0.0, shown) : 0.0;
        StartSequence(IEVersionCheck(), "IEVersionCheck");
        FilePlaySettingLoad();
        FileSoundSettingLoad();
        if (AfterShownBefore(LogoSeconds) > 0) {
            StartSequence(IELogoDisabled(), "LogoDisabled");
        } else {
            LogoDisabled(); // this first frame already shows the start panel
        }
        StartSequence(IEStartClick(), "IEStartClick");
        // Comes after the play setting is loaded, because the texts follow the language selected
        // in the game state.
        ShowTextsInLanguage();
    });
}

void ClsLogo::ResetSettings() {
    gameState.PlaySetting = PlaySettingStru{};
    gameState.PlaySetting.FirstGame = true;
    gameState.SoundSetting = SoundSettingStru{true, true, 100, 100, 1};
}

void ClsLogo::GameStartClick() {
    Guarded("ClsLogo::GameStartClick Error=", [this] {
        if (gameState.VerFlag) {
            return;
        }
        // The loading picture goes up before the scene change is requested.
        SetShown(ImgLoading->Owner(), true);
        LoadingSceneManager::instance->LoadScene("GameMenu");
    });
}

void ClsLogo::LogoDisabled() {
    Guarded("ClsLogo::LogoDisabled Error=", [this] {
        SetShown(PanStart->Owner(), true);
        SetShown(PanLogo->Owner(), false);
    });
}

void ClsLogo::FilePlaySettingLoad() {
    // The three functions are the read, the step that takes over a stored setting, and the
    // defaults.
    GuardedLoad(
        "ClsLogo::FilePlaySettingLoad=", [this] { return SaveFiles::OfGame(gameState).ReadPlaySetting(); },
        [this](PlaySettingStru stored) { gameState.PlaySetting = stored; }, [this] { InitPlaySetting(); });
}

void ClsLogo::FileSoundSettingLoad() {
    GuardedLoad(
        "ClsLogo::FileSoundSettingLoad=", [this] { return SaveFiles::OfGame(gameState).ReadSoundSetting(); },
        [this](SoundSettingStru stored) { gameState.SoundSetting = stored; }, [this] { InitSoundSetting(); });
}

void ClsLogo::InitPlaySetting() {
    gameState.PlaySetting.FirstGame = true;
    gameState.PlaySetting.IsUseTurningFource = false;
    gameState.PlaySetting.JoyPos = 1;
    // Guarded on its own, so that a failing language query leaves the defaults set above in place.
    Guarded("ClsLogo::InitPlaySetting=", [this] {
        gameState.PlaySetting.LangSelect = IsKorean(GetEngine().Environment().PreferredLanguage()) ? 1 : 0;
    });
}

void ClsLogo::InitSoundSetting() { gameState.SoundSetting = SoundSettingStru{true, true, 100, 100, 2}; }

// Each lower bound belongs to its step: a width of 1080 gives 0.8 and exactly 1200 gives 0.9. From
// 1400 up there is no value, and ScreenSetWidth leaves the scales alone.
std::optional<float> ClsLogo::ScaleForWidth(float w_) {
    if (w_ >= 1400) {
        return std::nullopt;
    }
    if (w_ >= 1200) {
        return 0.9f;
    }
    if (w_ >= 1000) {
        return 0.8f;
    }
    if (w_ >= 900) {
        return 0.7f;
    }
    if (w_ >= 800) {
        return 0.65f;
    }
    return 0.6f;
}

std::optional<float> ClsLogo::ScaleForRatio(float wh) {
    // Written as a negation so that NaN also yields no scale; a plain "wh < 1.5f" would let it
    // fall through to 0.5.
    if (!(wh >= 1.5f)) {
        return std::nullopt;
    }
    if (wh < 1.7f) {
        return 0.9f;
    }
    // Upper bounds are exclusive: a ratio of 1.78 gives 0.8, and 1.8 itself moves on to 0.7.
    if (wh < 1.8f) {
        return 0.8f;
    }
    if (wh < 2.06f) {
        return 0.7f;
    }
    if (wh < 2.12f) {
        return 0.6f;
    }
    return 0.5f;
}

void ClsLogo::ScreenSetWidth(float w_) {
    if (const auto s = ScaleForWidth(w_)) {
        ImgStart->Owner().SetScale(*s);
        PanVersion->Owner().SetScale(*s);
    }
}

void ClsLogo::ScreenSet(float wh) {
    if (const auto s = ScaleForRatio(wh)) {
        ImgStart->Owner().SetScale(*s);
    }
}

// The part of a wait that is still left: with 1.5 s already shown, the logo's 1 s leaves 0 and the
// gate's 2 s leaves 0.5.
double ClsLogo::AfterShownBefore(double seconds) const { return std::max(0.0, seconds - shownBefore_); }

Sequence ClsLogo::IEStartClick() {
    // Blinking begins when the logo's time is over. The loop has no exit of its own and repeats
    // every 0.8 s.
    co_await WaitSeconds(AfterShownBefore(LogoSeconds));
    for (;;) {
        SetShown(txtStartClick->Owner(), false);
        co_await WaitSeconds(0.4);
        SetShown(txtStartClick->Owner(), true);
        co_await WaitSeconds(0.4);
    }
}

Sequence ClsLogo::IEVersionCheck() {
    co_await WaitSeconds(AfterShownBefore(StartGateSeconds));
    gameState.VerFlag = false;
    // The query starts only now, so that opening the gate cannot clear a required upgrade.
    VersionStart();
}

Sequence ClsLogo::IELogoDisabled() {
    co_await WaitSeconds(AfterShownBefore(LogoSeconds));
    LogoDisabled();
}

void ClsLogo::ShowTextsInLanguage() {
    const TextLanguage language = TextTable::Selected(gameState);
    txtStartClick->text = TextTable::Get(TextId::StartPrompt, language);
    // The caption is optional: without a "txtLoading" child, or without a label on it, nothing is
    // written.
    if (SceneObject* loading = ImgLoading->Owner().Find("txtLoading")) {
        if (auto* label = loading->GetComponent<Label>()) {
            label->text = TextTable::Get(TextId::Loading, language);
        }
    }
}
