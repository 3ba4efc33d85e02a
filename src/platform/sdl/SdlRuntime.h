#pragma once
// SDL for the length of the app: the core library and the image and font add-ons (video and
// audio are started by the window and the audio output themselves, so that one missing does
// not take the other down), plus the few clock and event helpers the frame loop needs.

#include <string>

class SdlEventRouter;

class SdlRuntime {
public:
    SdlRuntime();
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

    // Seconds of a monotonic high-resolution counter.
    static double Seconds();
    static void Sleep(double seconds);
    // Hands every pending event to the router.
    static void PumpEvents(SdlEventRouter& router);
    // Whether events wait in SDL's queue (without pumping: on the page they arrive by themselves).
    static bool EventsPending();
    // Waits for the next event (leaving it queued) or the timeout.
    static void WaitForEvent(int milliseconds);
    // Waits for the next event or until `seconds` have passed (rounded up to whole milliseconds,
    // so that a wake-up is never early); returns at once for 0.
    static void WaitForEventSeconds(double seconds);
    // The audio driver to use unless SDL_AUDIODRIVER names one.
    static void PreferAudioDriver(const char* name);
    // A message box with one button, shown until the player closes it; nothing without a display.
    static void ShowMessage(const std::string& title, const std::string& text);

private:
    std::string problem_;
};
