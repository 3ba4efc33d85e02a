/*
 * Issues and checks signed text tokens without keeping any record of them. Issue joins the claims
 * into a payload and appends the hex HMAC that Sign makes with the key; Verify recomputes that
 * signature and reads the payload's fields only once it matches. Both directions depend on the
 * same key, so a token made under another one comes back Invalid.
 */
#include "api/SessionTokens.h"

#include "base/Crypto.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace {

bool IsId(std::string_view text) {
    if (text.size() != 32) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

SessionTokens::SessionTokens(std::string key) : key_(std::move(key)) {
    // Tests the member, since the parameter has already been moved from.
    if (key_.size() < 16) {
        throw std::invalid_argument("the token key is too short");
    }
}

std::string SessionTokens::Sign(std::string_view payload) const {
    return Crypto::Hex(Crypto::HmacSha256(key_, payload));
}

std::string SessionTokens::Issue(const Claims& claims) const {
    // Whole seconds only: 1999 ms is written as 1 and read back as 1000 ms, so a token can end up
    // to 999 ms early.
    const std::string payload =
        claims.accountId + "." + claims.deviceId + "." + std::to_string(claims.expiresAtMs / 1000);
    return payload + "." + Sign(payload);
}

SessionTokens::Check SessionTokens::Verify(std::string_view token, std::int64_t nowMs, Claims& claims) const {
    if (token.size() > 256) {
        return Check::Invalid;
    }
    const std::size_t signatureAt = token.rfind('.');
    if (signatureAt == std::string_view::npos) {
        return Check::Invalid;
    }
    const std::string_view payload = token.substr(0, signatureAt);
    if (!Crypto::ConstantTimeEqual(Sign(payload), token.substr(signatureAt + 1))) {
        return Check::Invalid;
    }
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t at = payload.find('.'); at != std::string_view::npos; at = payload.find('.', from)) {
        parts.push_back(payload.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(payload.substr(from));
    if (parts.size() != 3 || !IsId(parts[0]) || !IsId(parts[1])) {
        return Check::Invalid;
    }
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), seconds);
    // The number must use up the whole field, and the 2^40 cap keeps the multiplication by 1000
    // within 64 bits.
    if (error != std::errc() || end != parts[2].data() + parts[2].size() || seconds < 0 ||
        seconds > std::int64_t{1} << 40) {
        return Check::Invalid;
    }
    // Expired tokens fill the claims too; Invalid leaves them untouched.
    claims.accountId = std::string(parts[0]);
    claims.deviceId = std::string(parts[1]);
    claims.expiresAtMs = seconds * 1000;
    return nowMs >= claims.expiresAtMs ? Check::Expired : Check::Valid;
}
