/*
 * Wraps OpenSSL's random generator, SHA-256 and HMAC in calls that take and return strings. Raw
 * digests and random bytes may contain zero bytes, so lengths travel with the data, and Hex turns
 * the result into printable text. A failing generator or HMAC throws, so the caller never gets a
 * half-filled result.
 */
#include "base/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

std::string Crypto::RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the random generator failed");
    }
    return bytes;
}

std::string Crypto::RandomHex(std::size_t count) { return Hex(RandomBytes(count)); }

std::string Crypto::Sha256Hex(std::string_view data) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
    return Hex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string Crypto::HmacSha256(std::string_view key, std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length) == nullptr) {
        throw std::runtime_error("HMAC failed");
    }
    // The buffer has room for OpenSSL's largest digest; length cuts it to the 32 bytes that
    // SHA-256 writes.
    return {reinterpret_cast<const char*>(digest.data()), length};
}

std::string Crypto::Hex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Made unsigned first, or a byte of 0x80 and above could be negative and index outside
        // Digits.
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 0x0f]);
    }
    return text;
}

bool Crypto::ConstantTimeEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Two empty texts are equal without handing on their possibly null pointers.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
