#include "state/ClsComFun.h"

#include <cmath>
#include <cstdio>
#include <exception>

namespace {

// A whole number written as a plain integer (the values here are already whole).
std::string Whole(double value) {
    char buffer[400];
    const int written = std::snprintf(buffer, sizeof buffer, "%.0f", value);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof buffer) {
        return {};
    }
    return {buffer, static_cast<std::size_t>(written)};
}

// The custom form "0": rounded to a whole number, halves away from zero.
std::string Seconds(double s) { return Whole(std::round(s)); }

std::string Countdown(float time) {
    // The remainder is taken in single precision, as the timers hold floats; the rest is double.
    const double s = std::fmod(time, 60.0f);
    double m = (static_cast<double>(time) - s) / 60;
    if (m > 59) {
        double h = (m - std::fmod(m, 60)) / 60;
        m = std::fmod(m, 60);
        if (h > 23) {
            const double d = (h - std::fmod(h, 24)) / 24;
            h = std::fmod(h, 24);
            if (d > 0) {
                return Whole(d) + "D " + Whole(h) + "H";
            }
        }
        if (h > 0) {
            return Whole(h) + "H " + Whole(m) + "M";
        }
    }
    if (m > 0) {
        return Whole(m) + "M " + Seconds(s) + "S";
    }
    if (s > 0) {
        return Seconds(s) + "S";
    }
    return "0";
}

} // namespace

void ClsComFun::OnCreate() { ClaimInstance(instance); }

std::string ClsComFun::Timedisplay(float time) {
    try {
        return Countdown(time);
    } catch (...) {
        return {};
    }
}
