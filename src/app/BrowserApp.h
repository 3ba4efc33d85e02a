#pragma once
// The app in the browser: the window is the page's canvas and the browser runs the frame loop
// (one frame per animation frame, none while the page is hidden), so Start builds everything,
// hands one frame step to the browser and returns; the app then lives as long as the page.
// As in the desktop window, a frame is drawn and presented only when the picture changed, and
// while nothing is due to change the loop stops until the game's next wake-up or the page's next
// input (BrowserPage::SleepFor), so that a settled screen costs the phone nothing.
// The page's script (web/app.js) reports the back button and the page's visibility through
// BrowserPage; the save files live in the page's storage (BrowserStorage).

#include "app/LaunchOptions.h"

class BrowserApp {
public:
    // Returns the exit code of a start that failed, else 0 with the frame loop running.
    static int Start(const LaunchOptions& options);
};
