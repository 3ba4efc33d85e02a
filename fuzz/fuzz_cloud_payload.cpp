// Feeds arbitrary text to the cloud payload reader as each of the three records. A payload may
// only be rejected with CloudPayloadError; one that reads must give a record the game can use
// and survive a round trip through the writer.

#include "online/CloudPayload.h"

#include <cstdlib>
#include <string_view>

namespace {

template <class Read> void Check(std::string_view text, Read read) {
    try {
        const auto record = read(text);
        const std::string written = CloudPayload::Write(record);
        if (CloudPayload::Write(read(written)) != written) {
            std::abort();
        }
    } catch (const CloudPayloadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text, [](std::string_view t) { return CloudPayload::ReadPlaySetting(t); });
    Check(text, [](std::string_view t) {
        auto totals = CloudPayload::ReadGamePlayInfo(t);
        if (!totals.PlayRescueCount_ || totals.PlayRescueCount_->size() != 23) {
            std::abort();
        }
        if (totals.MaxValue_ < 0 || totals.MaxValue_ > 23) {
            std::abort();
        }
        return totals;
    });
    Check(text, [](std::string_view t) {
        auto row = CloudPayload::ReadRankInfo(t);
        if (row.MaxValue_ < 0 || row.MaxValue_ > 23) {
            std::abort();
        }
        return row;
    });
    return 0;
}
