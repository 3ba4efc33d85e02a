// Feeds arbitrary bytes to the version check as the body of the remote database's answer: the
// body's JSON value, then its comparison with the app's version. A body may only be refused
// (a result that is not ok, with its reason); a value that reads is compared, which leaves
// VerKind at 0, 1 or 2 and opens the start gate (VerFlag) exactly when it is 1 or 2.

#include "platform/net/RealtimeDatabase.h"
#include "startup/ClsLogo.h"
#include "state/GameState.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const RealtimeDatabase::Result result = RealtimeDatabase::ValueFromBody(body);
    if (result.ok == !result.error.empty()) {
        std::abort();
    }
    if (!result.ok) {
        return 0;
    }
    static GameState gameState; // the fuzzer's own, for the whole run
    for (const char* appVersion : {"1.0.0", "1.2.3", "0.9", "1.0.0.0"}) {
        gameState.VerKind = 0;
        gameState.VerFlag = false;
        ClsLogo::CompareVersions(gameState, appVersion, result.value);
        const std::int32_t kind = gameState.VerKind;
        if (kind < 0 || kind > 2 || gameState.VerFlag != (kind != 0)) {
            std::abort();
        }
    }
    return 0;
}
