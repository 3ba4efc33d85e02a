// The version check of ClsLogo: the query of the newest published version, the comparison
// with the app's own, and the version popup with its close and upgrade steps.

#include "online/OnlineSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "startup/ClsLogo.h"
#include "startup/VersionQuery.h"
#include "state/GameState.h"
#include "state/Guard.h"
#include "state/TextTable.h"

#include <charconv>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr const char* Whitespace = " \t\r\n\v\f";

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(Whitespace);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Whitespace) - first + 1);
}

std::vector<std::string> SplitAtDots(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto dot = text.find('.', start);
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// A decimal 32-bit integer, blanks around it and a sign allowed; nothing else.
std::optional<std::int32_t> ParseInteger(const std::string& part) {
    std::string text = Trim(part);
    if (!text.empty() && text.front() == '+') {
        text.erase(text.begin());
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

void SetCaption(SceneObject& popup, const char* button, const char* caption) {
    if (SceneObject* found = popup.Find(button)) {
        if (SceneObject* text = found->Find("Text")) {
            if (auto* label = text->GetComponent<Label>()) {
                label->text = caption;
            }
        }
    }
}

} // namespace

void ClsLogo::CompareVersions(GameState& gameState, const std::string& appVersion, const std::string& ss) {
    const std::string& r = ss;
    if (Trim(appVersion) == r) {
        return;
    }
    const std::vector<std::string> app = SplitAtDots(appVersion);
    const std::vector<std::string> remote = SplitAtDots(r);
    if (app.size() < 3 || remote.size() < 3) {
        return;
    }
    const auto remoteMajor = ParseInteger(remote[0]);
    const auto appMajor = ParseInteger(app[0]);
    if (!remoteMajor || !appMajor) {
        return;
    }
    if (*remoteMajor > *appMajor) {
        gameState.VerFlag = true; // first: the frame loop shows (and closes) the popup on VerKind
        gameState.VerKind = 2;
        return;
    }
    const auto remoteMinor = ParseInteger(remote[1]);
    const auto appMinor = ParseInteger(app[1]);
    if (!remoteMinor || !appMinor) {
        return;
    }
    if (*remoteMinor > *appMinor) {
        gameState.VerFlag = true; // first: the frame loop shows (and closes) the popup on VerKind
        gameState.VerKind = 1;
    }
    // The third parts are not compared.
}

const char* ClsLogo::VersionMessage(std::int32_t verKind, std::int32_t langSelect) {
    const TextLanguage language = TextTable::Of(langSelect);
    if (verKind == 1) {
        return TextTable::Get(TextId::VersionCanUpgrade, language);
    }
    if (verKind == 2) {
        return TextTable::Get(TextId::VersionMustUpgrade, language);
    }
    return nullptr;
}

void ClsLogo::ShowVersionPopup(GameState& gameState, SceneObject& popup, Label& message, const char* upgradeButton,
                               const char* cancelButton) {
    const char* text = VersionMessage(gameState.VerKind, gameState.PlaySetting.LangSelect);
    if (text == nullptr) {
        return; // nothing to tell: the popup stays hidden
    }
    message.text = text;
    const TextLanguage language = TextTable::Selected(gameState);
    SetCaption(popup, upgradeButton, TextTable::Get(TextId::Update, language));
    SetCaption(popup, cancelButton, TextTable::Get(TextId::Close, language));
    popup.SetShown(true);
}

void ClsLogo::VersionStart() {
    Guarded("ClsLogo::VersionStart Error=", [this] {
        AppVersion_ = GetEngine().Environment().AppVersion();
        FireBasePath = OnlineSettings::Current().databaseUrl;
        if (!FireBasePath.empty()) { // no database address: no version check
            VersionQuery::Start(gameState, FireBasePath, AppVersion_);
        }
    });
}

void ClsLogo::VersionCheck() {
    Guarded("ClsLogo::VersionCheck  Error=", [this] {
        if (!FireBasePath.empty()) {
            VersionQuery::Start(gameState, FireBasePath, AppVersion_);
        }
    });
}

void ClsLogo::Update() {
    // The comparison runs on the database client's thread; the popup is shown here, on the
    // frame loop, once per kind it records.
    const std::int32_t kind = gameState.VerKind;
    if ((kind == 1 || kind == 2) && kind != versionPopupKind_) {
        versionPopupKind_ = kind;
        VersionUPShow();
    }
}

void ClsLogo::VersionUPShow() {
    Guarded("ClsLogo::VersionUPShow  Error=", [this] {
        ShowVersionPopup(gameState, PanVersion->Owner(), *VersionDesc, "btnVersionUpgrade", "btnVersionCancel");
    });
}

void ClsLogo::PopUpCloseClick() {
    gameState.VerFlag = false;
    gameState.VerKind = 0;
    versionPopupKind_ = 0;
    Guarded("ClsLogo::PopUpCloseClick  Error=", [this] { PanVersion->Owner().SetShown(false); });
}

void ClsLogo::RunAppUpGrade() {
    Guarded("ClsLogo::RunAppUpGrade Error=", [this] {
        AppEnvironment& environment = GetEngine().Environment();
        environment.OpenUrl(Appurl);
        environment.RequestQuit();
    });
}
