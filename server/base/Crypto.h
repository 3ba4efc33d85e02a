#pragma once
// The few cryptographic primitives the server needs, over OpenSSL: random bytes from the
// operating system, SHA-256, HMAC-SHA-256, hex text and a comparison whose time does not depend
// on where two texts differ. Used for device secrets, transfer codes and session tokens.

#include <cstddef>
#include <string>
#include <string_view>

class Crypto {
public:
    // `count` bytes from the operating system's generator; throws std::runtime_error if it fails.
    static std::string RandomBytes(std::size_t count);
    // `count` random bytes as 2 * count lower-case hex characters.
    static std::string RandomHex(std::size_t count);
    static std::string Sha256Hex(std::string_view data);
    // The raw 32-byte HMAC-SHA-256 of `data` under `key`.
    static std::string HmacSha256(std::string_view key, std::string_view data);
    static std::string Hex(std::string_view bytes);
    // Equal length and content, in time that depends only on the length.
    static bool ConstantTimeEqual(std::string_view a, std::string_view b);
};
