/*
 * Connects the browser page with the game server's client in both directions. The page calls
 * exported C functions to set a name, make a transfer code or link an account; each starts a
 * request on the client and reports the outcome under its kind: name, code or link. Connect tells
 * the page whether there is such a client and which name it has.
 */
#include "app/ServicesPage.h"

#include "app/PageCalls.h"
#include "items/ClsItemText.h"
#include "online/HttpGameServices.h"
#include "platform/net/GameServicesClient.h"
#include "state/GameState.h"

#include <emscripten.h>

#include <string>

// The JavaScript of the page, as the browser reads it.
// clang-format off
EM_JS(void, zoodrop_js_services_ready, (int on, const char* nameText), {
    Module.zoodropServicesGame = {
        setName : (text) => { const p = allocateUTF8(String(text)); try { _zoodrop_services_set_name(p); } finally { _free(p); } },
        makeCode : () => _zoodrop_services_make_code(),
        link : (text) => { const p = allocateUTF8(String(text)); try { _zoodrop_services_link(p); } finally { _free(p); } },
    };
    const page = Module.zoodropServices;
    if (page && page.ready) page.ready(on !== 0, UTF8ToString(nameText));
});
// Does nothing on a page without an answer handler. UTF8ToString copies the text, so the C strings
// need to last just for the call.
EM_JS(void, zoodrop_js_services_answer, (const char* kindText, int ok, const char* text), {
    const page = Module.zoodropServices;
    if (page && page.answer) page.answer(UTF8ToString(kindText), ok !== 0, UTF8ToString(text));
});
// clang-format on

namespace {

// Null both when no client is installed and when the installed one is of another kind, so callers
// have one case to handle.
HttpGameServices* Services() {
    if (!GameServicesClient::IsInstalled()) {
        return nullptr;
    }
    return dynamic_cast<HttpGameServices*>(&GameServicesClient::Installed());
}

void Answer(const char* kind, bool ok, const std::string& text) {
    zoodrop_js_services_answer(kind, ok ? 1 : 0, text.c_str());
}

// The user card shows the new name (it reads the signed-in name).
void ShowSignedIn() {
    GameState* game = PageCalls::Game();
    // State and client are looked up when the answer arrives and not captured with the request, as
    // the game may have disconnected in between.
    if (HttpGameServices* services = Services();
        game != nullptr && services != nullptr && services->IsAuthenticated()) {
        game->G_UserID = services->GetLocalPlayer().userName;
        if (ClsItemText::instance) {
            ClsItemText::instance->SetUseridText();
        }
    }
}

} // namespace

// Has to run after the client is installed, or the page is told that there is none.
void ServicesPage::Connect() {
    HttpGameServices* services = Services();
    const std::string name = services != nullptr ? services->GetLocalPlayer().userName : std::string();
    zoodrop_js_services_ready(services != nullptr ? 1 : 0, name.c_str());
}

extern "C" {

// The page frees the text as soon as this call returns, so the callback does not capture it.
EMSCRIPTEN_KEEPALIVE void zoodrop_services_set_name(const char* text) {
    HttpGameServices* services = Services();
    if (services == nullptr) {
        Answer("name", false, "no game server");
        return;
    }
    services->SetDisplayName(text != nullptr ? text : "", [](bool ok, const std::string& answer) {
        if (ok) {
            ShowSignedIn();
        }
        Answer("name", ok, answer);
    });
}

EMSCRIPTEN_KEEPALIVE void zoodrop_services_make_code() {
    HttpGameServices* services = Services();
    if (services == nullptr) {
        Answer("code", false, "no game server");
        return;
    }
    services->MakeTransferCode([](bool ok, const std::string& answer) { Answer("code", ok, answer); });
}

EMSCRIPTEN_KEEPALIVE void zoodrop_services_link(const char* text) {
    HttpGameServices* services = Services();
    if (services == nullptr) {
        Answer("link", false, "no game server");
        return;
    }
    services->RedeemTransferCode(text != nullptr ? text : "", [](bool ok, const std::string& answer) {
        // Linking can change the signed-in name, so the card is refreshed before the page gets its
        // answer.
        if (ok) {
            ShowSignedIn();
        }
        Answer("link", ok, answer);
    });
}

} // extern "C"
