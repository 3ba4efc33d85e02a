#pragma once
// The app's frame timing: the time a frame advances the game's clock (the real time since the
// last frame, capped so that a stall does not jump the game ahead), a restart after a pause so
// that the time away never counts, and how long to wait to keep the target frame rate.
// Times are seconds of a monotonic counter.

class FrameClock {
public:
    static constexpr double MaxFrameSeconds = 0.1;

    explicit FrameClock(double now) : last_(now) {}

    // The frame time of a frame beginning at `now`.
    double Tick(double now) {
        const double elapsed = now - last_;
        last_ = now;
        if (!(elapsed > 0)) {
            return 0;
        }
        return elapsed < MaxFrameSeconds ? elapsed : MaxFrameSeconds;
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

private:
    double last_;
};
