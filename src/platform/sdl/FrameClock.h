#pragma once
// The app's frame timing: the time a frame advances the game's clock (the real time since the
// last frame, capped so that a stall does not jump the game ahead), a restart after a pause so
// that the time away never counts, and how long to wait to keep the target frame rate or until
// the game's next wake-up. Times are seconds of a monotonic counter.

class FrameClock {
public:
    static constexpr double MaxFrameSeconds = 0.1;
    // The longest sleep of an idle loop: state that other threads set and an Update polls (the
    // version check's answer) is seen within this time.
    static constexpr double LongestSleepSeconds = 0.5;

    explicit FrameClock(double now) : last_(now) {}

    // The frame time of a frame beginning at `now`. `waited` is how long the loop chose to sleep
    // since the last frame (nothing could change meanwhile): it counts in full, so that a wait
    // of the game that the loop slept through ends on time; only the rest is capped.
    double Tick(double now, double waited = 0) {
        const double elapsed = now - last_;
        last_ = now;
        if (!(elapsed > 0)) {
            return 0;
        }
        const double cap = MaxFrameSeconds + (waited > 0 ? waited : 0);
        return elapsed < cap ? elapsed : cap;
    }

    // The next Tick measures from `now`: used when the app comes back from a pause.
    void Restart(double now) { last_ = now; }

    // Seconds to wait after a frame that began at `frameStart` so that frames come at
    // `framesPerSecond`; 0 when the frame already took longer.
    static double WaitSeconds(double frameStart, double now, int framesPerSecond) {
        if (framesPerSecond <= 0) {
            return 0;
        }
        const double left = 1.0 / framesPerSecond - (now - frameStart);
        return left > 0 ? left : 0;
    }

    // How long the loop sleeps after a frame that began at `frameStart`: at least to keep the frame
    // rate, and on to the game's next wake-up (`untilWake` seconds after `now`), but never more
    // than `longest`, so that state set by other threads is seen within that time.
    static double SleepSeconds(double frameStart, double now, int framesPerSecond, double untilWake, double longest) {
        const double pace = WaitSeconds(frameStart, now, framesPerSecond);
        const double wake = untilWake < longest ? untilWake : longest;
        return wake > pace ? wake : pace;
    }

private:
    double last_;
};
