// Feeds arbitrary bytes to the game server client's readers as the body of each answer it reads:
// an account, a session, a board page, an opened saved game, a transfer code, a name and an
// error. Each one either throws (the answer is refused) or returns values within its bounds.

#include "online/ServicesApi.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace {
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    try {
        const auto account = ServicesApi::ReadAccount(body);
        Require(!account.deviceSecret.empty() && account.displayName.size() <= ServicesApi::MaxNameBytes);
    } catch (const std::exception&) {
    }
    try {
        const auto session = ServicesApi::ReadSession(body);
        Require(!session.token.empty() && session.token.size() <= 1024 && session.expiresAt >= 0);
    } catch (const std::exception&) {
    }
    try {
        const auto page = ServicesApi::ReadPage(body);
        Require(page.entries.size() <= ServicesApi::MaxEntries);
        for (const auto& entry : page.entries) {
            Require(entry.rank >= 1 && entry.value >= 0 && entry.formattedValue == std::to_string(entry.value));
        }
    } catch (const std::exception&) {
    }
    try {
        const auto opened = ServicesApi::ReadOpened(body);
        Require(opened.resolved.size() <= ServicesApi::MaxResolved);
        Require(!opened.version || opened.version->data.size() <= ServicesApi::MaxSavedGameBytes + 3);
    } catch (const std::exception&) {
    }
    try {
        Require(!ServicesApi::ReadTransferCode(body).code.empty());
    } catch (const std::exception&) {
    }
    try {
        Require(ServicesApi::ReadDisplayName(body).size() <= ServicesApi::MaxNameBytes);
    } catch (const std::exception&) {
    }
    Require(ServicesApi::ErrorCode(body).size() <= 64);
    return 0;
}
