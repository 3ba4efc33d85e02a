// Feeds arbitrary bytes to the readers of the two small text files a player can hand the game:
// a replay file (the page's picker, --replay) and the daily game's best file. Each may only be
// refused with std::invalid_argument; a replay that reads writes back to the same text's replay,
// and a best file that reads writes back to a text that reads as the same days.

#include "rules/Replay.h"
#include "state/DailyBest.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const Replay replay = Replay::Decode(text);
        if (!(Replay::Decode(Replay::Encode(replay)) == replay)) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
    }
    try {
        const auto days = DailyBest::Decode(text);
        if (DailyBest::Decode(DailyBest::Encode(days)) != days) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
