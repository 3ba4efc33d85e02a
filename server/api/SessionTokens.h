#pragma once
// Stateless session tokens: "<account>.<device>.<expiry seconds>.<HMAC-SHA-256 hex>" under a key
// that every server process reads from the database (or from the operator's setting), so any
// process accepts another's tokens. A token says who the caller is; whether the device is still
// allowed is checked against the database on each request (revocation ends it at once).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class SessionTokens {
public:
    struct Claims {
        std::string accountId;
        std::string deviceId;
        std::int64_t expiresAtMs = 0;
    };
    enum class Check { Valid, Invalid, Expired };

    explicit SessionTokens(std::string key);

    std::string Issue(const Claims& claims) const;
    // Valid fills `claims`; a token whose signature fails is Invalid whatever its expiry says.
    Check Verify(std::string_view token, std::int64_t nowMs, Claims& claims) const;

private:
    std::string Sign(std::string_view payload) const;
    std::string key_;
};
