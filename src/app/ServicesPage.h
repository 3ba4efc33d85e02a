#pragma once
// The page's menu for the game server's account (browser build only): the player's display name,
// a transfer code for another device, and a code from another device to link this one. The page
// (web/services.js) calls in through Module.zoodropServicesGame; the answers go back to
// Module.zoodropServices.answer(kind, ok, text). Without the server's client the page hides its
// fields.

class ServicesPage {
public:
    // Tells the page whether the game server's client is installed, and the player's name.
    static void Connect();
};
